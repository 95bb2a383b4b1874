// SPDX-License-Identifier: GPL-3.0-or-later
#include "Control.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWidget>

#include "Accessible.h"
#include "DrawText.h"
#include "Forms.h"
#include "ViewBridge.h"
#include "WinControl.h"

namespace {

// How many controls are inside their Paint at the moment.
int Painting = 0;

}  // namespace

bool TViewBridge::eventFilter(QObject* watched, QEvent* event) {
    // A control that is going no longer reacts; its view is about to go too.
    if (FControl->Destroying()) return false;
    bool eaten = true;  // an event whose reaction failed goes no further
    FControl->React([&] {
        if (TCustomForm::TakesInputFirst(FControl, watched, event)) return;
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The layer knows no double click: Qt's double-click event stands where the second
            // press would, and the control takes it as that press. What it leaves goes on to
            // the view.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->scenePosition(),
                              mouse->globalPosition(), mouse->button(), mouse->buttons(),
                              mouse->modifiers(), mouse->pointingDevice());
            eaten = FControl->ViewEvent(watched, &press);
        } else {
            eaten = FControl->ViewEvent(watched, event);
        }
    });
    return eaten;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
    FFont.SetOnChange([this](TFont&) {
        if (!FSettingParentFont) FParentFont = false;
        FontChanged();
    });
}

TControl::~TControl() {
    MarkDestroying();
    TControl::BeforeDestruction();  // nothing left to do unless a constructor threw
}

void TControl::BeforeDestruction() {
    DropView();
    SetParent(nullptr);
    TComponent::BeforeDestruction();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    // Every walk up the parents would be endless.
    if (parent && Contains(parent))
        throw EInvalidOperation("A control cannot be placed inside itself");
    if (parent && (Destroying() || parent->Destroying())) return;
    // The old form's focus may be inside this control; once it has moved, the form passes on
    // what it took away.
    TCustomForm* form = FParent ? ParentForm() : nullptr;
    TWinControl* from = nullptr;
    if (form && !form->FocusInside(this, from)) form = nullptr;
    const TWeakRef<TCustomForm> oldForm(form);
    const TWeakRef<TWinControl> focusFrom(from);
    // A view made before, even one made without a parent, belongs to the old place.
    DropView();
    if (FParent) FParent->RemoveControl(this);
    FParent = parent;
    if (FParent) {
        FParent->InsertControl(this);
        if (FParentFont) ParentFontChanged();
        if (FParentColor) ParentColorChanged();
        if (FParent->HandleAllocated()) ParentWindowReady();
    }
    if (oldForm) oldForm->FocusMovedAway(this, focusFrom.Get());
}

bool TControl::Contains(const TControl* control) const {
    while (control && control != this) control = control->FParent;
    return control != nullptr;
}

TCustomForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->FParent) c = c->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    // The overrides of BoundsChanged run on after the message it sends.
    const TDeliveryScope delivery;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (FView && !FView->isWindow()) FView->setGeometry(FLeft, FTop, FWidth, FHeight);
    BoundsChanged();
}

void TControl::SetVisible(bool value) {
    if (value == FVisible) return;
    const TDeliveryScope delivery;  // VisibleChanged sends a message
    FVisible = value;
    if (!FVisible) TakeViewFocus();
    // A window without a parent is shown only by its form's own showing.
    if (FView && FParent) FView->setVisible(FVisible);
    VisibleChanged();
    if (!FVisible && !Destroying()) PassFocusOn();
}

bool TControl::Showing() const {
    if (!FVisible) return false;
    if (FParent) return FParent->Showing();
    return FView && FView->isVisible();
}

void TControl::SetEnabled(bool value) {
    if (value == FEnabled) return;
    const TDeliveryScope delivery;  // EnabledChanged sends a message
    FEnabled = value;
    if (!FEnabled) TakeViewFocus();
    if (FView) FView->setEnabled(FEnabled);
    EnabledChanged();
    if (!FEnabled && !Destroying()) PassFocusOn();
}

void TControl::TakeViewFocus() {
    // Qt would move its focus out of a view that hides or goes disabled at once, along its own
    // chain and before the control has heard of the change; the form moves it afterwards.
    if (!FView || !FParent) return;
    QWidget* focus = FView->window()->focusWidget();
    if (focus && (focus == FView || FView->isAncestorOf(focus))) focus->clearFocus();
}

void TControl::PassFocusOn() {
    if (!FParent) return;
    if (TCustomForm* form = ParentForm()) form->DefocusControl(this);
}

void TControl::SetText(const QString& value) {
    if (value == FText) return;
    FText = value;
    const TWeakRef<TControl> self(this);
    TextChanged();
    if (self && !Destroying()) AccessibleNameChanged();
}

QString TControl::AccessibleName() const {
    return FAccessibleName.isEmpty() ? ShownName() : FAccessibleName;
}

void TControl::SetAccessibleName(const QString& value) {
    if (value == FAccessibleName) return;
    FAccessibleName = value;
    AccessibleNameChanged();
}

QString TControl::ShownName() const {
    if (const TControl* label = NamingLabel()) return label->AccessibleName();
    return TextWithoutAccelerators(FText);
}

const TControl* TControl::NamingLabel() const {
    if (!FParent) return nullptr;
    for (const TControl* sibling : FParent->FControls)
        if (sibling->LabelFor() == this) return sibling;
    return nullptr;
}

void TControl::AccessibleNameChanged() {
    if (!FView) return;
    if (AccessibleRole() == QAccessible::NoRole) {
        // Qt's own interface reads the widget's name, and announces it as it is set.
        const QString name = AccessibleName();
        if (FView->accessibleName() != name) FView->setAccessibleName(name);
        return;
    }
    QAccessibleEvent changed(FView.data(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void TControl::SetParentFont(bool value) {
    FParentFont = value;
    if (value && FParent) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    FSettingParentFont = true;
    FFont.Assign(FParent->Font());
    FSettingParentFont = false;
}

void TControl::FontChanged() {
    if (FView) {
        FView->setFont(FFont.ToQFont());
        FView->update();
    }
}

void TControl::SetColor(TColor value) {
    FParentColor = false;
    if (value == FColor) return;
    FColor = value;
    SyncView();
    Invalidate();  // a control that paints itself reads its colour only when painting
    ColorChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent) return;
    SetColor(FParent->Color());
    FParentColor = true;
}

void TControl::SetAlign(TAlign value) {
    if (value == FAlign) return;
    FAlign = value;
    if (FParent) FParent->Realign();
}

void TControl::SetCursor(TCursor value) {
    FCursor = value;
    SyncView();
}

void TControl::SetHint(const QString& value) {
    FHint = value;
    SyncView();
}

void TControl::SetShowHint(bool value) {
    FShowHint = value;
    SyncView();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::Invalidate() {
    if (FView) FView->update();
}

void TControl::Repaint() {
    if (!FView) return;
    // Qt cannot paint while a view is painting already; the picture then follows straight
    // after. Before the window is on screen Qt keeps the request for the first frame.
    if (Painting > 0)
        FView->update();
    else
        FView->repaint();
}

void TControl::MakeView() {
    if (FView || Destroying()) return;
    QWidget* parentView = FParent ? FParent->FView.data() : nullptr;
    if (FParent && !parentView) return;
    InstallAccessibility();
    FView = CreateView(parentView);
    // The bridge lives and dies with the view it watches.
    FBridge = new TViewBridge(this);
    FBridge->setParent(FView);
    FView->installEventFilter(FBridge);
    FView->raise();  // views are made in creation order, which is the stacking order
    SyncView();
    // A label made before the control it names links to it now.
    if (FParent)
        for (TControl* sibling : std::vector<TControl*>(FParent->FControls))
            if (sibling != this) sibling->SiblingViewMade(this);
}

void TControl::DropView() {
    for (const QMetaObject::Connection& connection : FViewConnections)
        QObject::disconnect(connection);
    FViewConnections.clear();
    // A view that goes while it has the focus is still told it loses it, when it is half gone:
    // the control must not hear of that. Qt skips a filter that is gone, even one running now.
    delete FBridge.data();
    QWidget* view = FView.data();
    FView = nullptr;
    if (!view) return;
    ViewDropped();
    DisposeViewWidget(view);  // takes the children's views along
}

void TControl::DisposeViewWidget(QWidget* widget) {
    if (!TReactionScope::Open()) {
        delete widget;
        return;
    }
    // Qt may be inside this widget's own event or signal: its deletion waits for Qt's event loop.
    // The focus leaves it first, as deletion would take it, rather than passing to a neighbour.
    if (QWidget* focus = QApplication::focusWidget();
        focus && (focus == widget || widget->isAncestorOf(focus)))
        focus->clearFocus();
    widget->hide();
    widget->deleteLater();
}

void TControl::ParentWindowReady() { MakeView(); }

void TControl::WatchViewPart(QObject* object) {
    if (FBridge) object->installEventFilter(FBridge);
}

void TControl::SyncView() {
    if (!FView) return;
    if (!FView->isWindow()) FView->setGeometry(FLeft, FTop, FWidth, FHeight);
    FView->setFont(FFont.ToQFont());
    FView->setEnabled(FEnabled);
    FView->setCursor(FCursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
    FView->setToolTip(FShowHint ? FHint : QString());
    if (AccessibleRole() == QAccessible::NoRole) FView->setAccessibleName(AccessibleName());
    if (FParent) FView->setVisible(FVisible);
}

bool TControl::ViewEvent(QObject*, QEvent*) { return false; }

QWidget* TGraphicControl::CreateView(QWidget* parentView) {
    auto* view = new QWidget(parentView);
    view->setAttribute(Qt::WA_NoSystemBackground);
    return view;
}

bool TGraphicControl::ViewEvent(QObject* watched, QEvent* event) {
    if (watched != View()) return false;
    switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(View());
            FCanvas.SetPainter(&painter);
            {
                QScopedValueRollback painting(Painting, Painting + 1);
                Paint();
            }
            FCanvas.SetPainter(nullptr);
            return true;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                FMouseInControl = true;
            return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            bool clicked = FMouseInControl && mouse->button() == Qt::LeftButton &&
                           View()->rect().contains(mouse->position().toPoint());
            FMouseInControl = false;
            if (clicked && Enabled()) Click();
            return true;
        }
        default: return false;
    }
}
