// SPDX-License-Identifier: GPL-3.0-or-later
#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "Errors.h"

TApplication* Application = nullptr;

// The loop of a modal showing, and the result it ends with should the form go during it.
struct TModalLoop {
    QEventLoop Loop;
    TModalResult Result = mrNone;
};

namespace {

// What a handler threw that is not a std::exception.
struct EUnknown : std::runtime_error {
    EUnknown() : std::runtime_error("Unknown exception") {}
};

void WriteException(const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::fflush(stderr);
}

// Calls `report` with the exception being handled, whatever was thrown.
template <class F>
void ReportCurrentException(F report) {
    if (!std::current_exception()) return;
    try {
        throw;
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
        report(EUnknown());
    }
}

// Stands in for a released form in Qt's deferred deletion, which comes round once control is
// back in the event loop that was running when the release was asked for.
class TFormReleaser : public QObject {
public:
    explicit TFormReleaser(TCustomForm* form)
        : QObject(QCoreApplication::instance()), FForm(form) {}
    ~TFormReleaser() override { TComponent::Free(FForm.Get()); }

private:
    TWeakRef<TCustomForm> FForm;  // someone may have freed the form first
};

}  // namespace

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    SetVisible(false);  // forms are made hidden and shown on demand
}

TCustomForm::~TCustomForm() {
    MarkDestroying();
    TCustomForm::BeforeDestruction();  // nothing left to do unless a constructor threw
}

void TCustomForm::BeforeDestruction() {
    if (TModalLoop* modal = std::exchange(FModalLoop, nullptr)) {
        modal->Result = FModalResult != mrNone ? FModalResult : mrCancel;
        modal->Loop.quit();
    }
    FActiveControl = nullptr;
    FFocusedControl = nullptr;
    TWinControl::BeforeDestruction();
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    const QSize frame = FrameExtent();
    SetPlace({left, top, width, height}, {width - frame.width(), height - frame.height()});
}

void TCustomForm::SetClientSize(int width, int height) {
    const QSize frame = FrameExtent();
    SetPlace({Left(), Top(), width + frame.width(), height + frame.height()}, {width, height});
}

void TCustomForm::SetPlace(const QRect& frame, const QSize& client) {
    const QSize size = client.expandedTo({0, 0});
    const bool resized = size != QSize(FClientWidth, FClientHeight);
    FClientWidth = size.width();
    FClientHeight = size.height();
    if (View()) {
        QScopedValueRollback placing(FPlacing, true);
        SyncSize();
        View()->move(frame.topLeft());
    }
    // TControl::SetBounds leaves windows alone, and reports a change of the frame.
    if (frame != BoundsRect().ToQRect())
        TWinControl::SetBounds(frame.x(), frame.y(), frame.width(), frame.height());
    else if (resized)
        BoundsChanged();
}

void TCustomForm::PlaceFromView() { SetPlace(View()->frameGeometry(), View()->size()); }

QSize TCustomForm::FrameExtent() const {
    return View() ? View()->frameGeometry().size() - View()->size() : QSize();
}

void TCustomForm::SyncSize() {
    QWidget* view = View();
    if (FBorderStyle == bsSizeable) {
        view->setMinimumSize(0, 0);
        view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (view->size() != QSize(FClientWidth, FClientHeight))
            view->resize(FClientWidth, FClientHeight);
    } else {
        view->setFixedSize(FClientWidth, FClientHeight);
    }
}

void TCustomForm::SetBorderStyle(TBorderStyle value) {
    FBorderStyle = value;
    SyncView();
}

void TCustomForm::SetIcon(const QIcon& icon) {
    FIcon = icon;
    SyncView();
}

namespace {

// A form's window. Qt moves the focus along a chain of its own when no control takes a Tab, and
// a push button does with the arrow keys; the form moves it in tab order instead.
class TFormView : public QWidget {
public:
    explicit TFormView(std::function<void(bool next)> focusNext)
        : QWidget(nullptr, Qt::Window), FFocusNext(std::move(focusNext)) {}

protected:
    bool focusNextPrevChild(bool next) override {
        FFocusNext(next);
        return true;
    }

private:
    std::function<void(bool next)> FFocusNext;
};

}  // namespace

QWidget* TCustomForm::CreateView(QWidget*) {
    // Qt asks from inside a key event it is handling itself, after our filter: a reaction of
    // its own. A view dropped during an event outlives the form until Qt is done with it.
    auto* view = new TFormView([form = TWeakRef<TCustomForm>(this)](bool next) {
        if (form && !form->Destroying())
            form->React([&] {
                form->SelectNext(form->FocusedControl(), next,
                                 next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            });
    });
    view->setAutoFillBackground(true);
    view->resize(FClientWidth, FClientHeight);
    return view;
}

void TCustomForm::SyncView() {
    TWinControl::SyncView();
    QWidget* view = View();
    if (!view) return;
    TextChanged();
    view->setWindowIcon(FIcon);
    view->setAcceptDrops(FDragAcceptFiles);
    ApplyApplicationTitle(view);
    Qt::WindowFlags flags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (FBorderStyle == bsSizeable)
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    if (view->windowFlags() != flags) view->setWindowFlags(flags);
    QScopedValueRollback placing(FPlacing, true);
    SyncSize();
}

void TCustomForm::TextChanged() {
    if (View()) View()->setWindowTitle(Text());
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control && control->Destroying()) return;  // it could not tell us when it is gone
    FActiveControl = control;
    FreeNotification(control);
    if (control && Showing() && control->CanFocus()) SetFocusedControl(control);
}

void TCustomForm::FocusControl(TWinControl* control) {
    if (!control || control->Destroying()) return;
    if (control->CanFocus())
        SetFocusedControl(control);
    else if (!Showing()) {
        FActiveControl = control;
        FreeNotification(control);
    }
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove) return;
    // A control that goes must not stay the one that has, or is to get, the focus.
    if (component == FFocusedControl) FFocusedControl = nullptr;
    if (component == FActiveControl) FActiveControl = nullptr;
}

void TCustomForm::SetFocusedControl(TWinControl* control, Qt::FocusReason reason) {
    if (control == FFocusedControl) return;
    if (control && control->Destroying()) return;  // it could not tell us when it is gone
    TWinControl* previous = FFocusedControl;
    const TWeakRef<TWinControl> previousRef(previous);
    const TWeakRef<TCustomForm> self(this);
    FFocusedControl = control;
    FActiveControl = control;
    FreeNotification(control);
    if (previous) {
        try {
            previous->Deliver(CM_EXIT);
        } catch (...) {
            // A control that refuses to be left keeps the focus, in the layer and in Qt.
            if (self && FFocusedControl == control) {
                TWinControl* keeper =
                    previousRef && !previousRef->Destroying() ? previousRef.Get() : nullptr;
                FFocusedControl = keeper;
                FActiveControl = keeper;
                if (keeper) FocusInView(keeper);
            }
            throw;
        }
    }
    // Handlers may have freed the form, or moved the focus again meanwhile: the last move wins.
    if (!self || !control || FFocusedControl != control) return;
    try {
        control->Deliver(CM_ENTER);
    } catch (...) {
        // It did get the focus.
        if (self && FFocusedControl == control) FocusInView(control, reason);
        throw;
    }
    if (self && FFocusedControl == control) FocusInView(control, reason);
}

void TCustomForm::FocusInView(TWinControl* control, Qt::FocusReason reason) {
    if (!control->View()) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus != control->View() && !control->View()->isAncestorOf(focus))
        control->FocusView(reason);
}

std::vector<TWinControl*> TCustomForm::FocusOrder() const {
    std::vector<TWinControl*> order;
    std::function<void(const TWinControl*)> walk = [&](const TWinControl* parent) {
        for (TWinControl* child : parent->TabList()) {
            order.push_back(child);
            walk(child);
        }
    };
    walk(this);
    return order;
}

void TCustomForm::SelectNext(TWinControl* current, bool forward, Qt::FocusReason reason) {
    std::vector<TWinControl*> order = FocusOrder();
    if (order.empty()) return;
    const int count = static_cast<int>(order.size());
    int start = static_cast<int>(std::find(order.begin(), order.end(), current) - order.begin());
    if (start == count) start = forward ? count - 1 : 0;
    for (int step = 1; step <= count; ++step) {
        int i = ((start + (forward ? step : -step)) % count + count) % count;
        if (order[i]->TabStop() && order[i]->CanFocus()) {
            SetFocusedControl(order[i], reason);
            return;
        }
    }
}

void TCustomForm::DefocusControl(TControl* control) {
    TWinControl* focused = FFocusedControl;
    if (!focused || focused->CanFocus() || !control->Contains(focused)) return;
    SelectNext(focused, true);
    if (FFocusedControl == focused) SetFocusedControl(nullptr);
}

bool TCustomForm::FocusInside(const TControl* control, TWinControl*& from) const {
    if (!control->Contains(FFocusedControl) && !control->Contains(FActiveControl)) return false;
    // Teardown has the free-notification forget them, and tells nothing to what is going.
    for (const TControl* c = control; c; c = c->Parent())
        if (c->Destroying()) return false;
    const std::vector<TWinControl*> order = FocusOrder();
    const auto at = std::find(order.begin(), order.end(), control);
    from = at == order.begin() || at == order.end() ? nullptr : *(at - 1);
    return true;
}

void TCustomForm::FocusMovedAway(const TControl* control, TWinControl* from) {
    if (control->Contains(FActiveControl) && FActiveControl->ParentForm() != this)
        FActiveControl = nullptr;
    TWinControl* focused = FFocusedControl;
    if (!focused || !control->Contains(focused)) return;
    if (focused->ParentForm() == this && focused->CanFocus()) {
        FocusInView(focused);  // its view is a new one, which Qt's focus is not in
        return;
    }
    // As for a hidden control, though the focus cannot stay should CM_EXIT throw: it has left.
    FFocusedControl = nullptr;
    if (FActiveControl == focused) FActiveControl = nullptr;
    const TWeakRef<TCustomForm> self(this);
    const TWeakRef<TWinControl> next(from);
    const auto passOn = [&] {
        if (self && !FFocusedControl) SelectNext(next.Get(), true);
    };
    try {
        focused->Deliver(CM_EXIT);
    } catch (...) {
        passOn();
        throw;
    }
    passOn();
}

void TCustomForm::Show() { SetVisible(true); }

void TCustomForm::VisibleChanged() {
    if (Visible()) {
        if (!ShowView()) return;
    } else {
        // Nothing on screen is left to end a modal loop: hiding ends it as closing does.
        if (FModalLoop && FModalResult == mrNone) SetModalResult(mrCancel);
        if (View()) View()->hide();
    }
    TWinControl::VisibleChanged();
    if (Destroying()) return;  // a handler of the message freed the form
    if (Visible())
        FocusActiveControl();
    else
        ExitFocusedControl();
}

bool TCustomForm::ShowView() {
    {
        QScopedValueRollback showing(FShowingView, true);
        ViewNeeded();
    }
    if (!View()) return false;
    // Qt takes the modality when a window is shown, a window made again during the loop too.
    View()->setWindowModality(FModalLoop ? Qt::ApplicationModal : Qt::NonModal);
    PlaceOnShow();
    View()->show();
    PlaceFromView();  // the frame is known now
    View()->activateWindow();
    ApplyApplicationTitle(View());
    return true;
}

void TCustomForm::HandleCreated() {
    // A visible form whose window was destroyed shows the new one at once, as on showing.
    if (Visible() && !FShowingView && ShowView()) FocusActiveControl();
}

void TCustomForm::WMDestroy(TMessage& message) {
    TWinControl::WMDestroy(message);
    // Losing the window is to the focus what hiding is: off the screen first, so that no
    // handler of CM_EXIT can focus a control whose view is about to go.
    if (View()) View()->hide();
    ExitFocusedControl();
}

void TCustomForm::ExitFocusedControl() {
    if (TWinControl* focused = std::exchange(FFocusedControl, nullptr)) focused->Deliver(CM_EXIT);
}

void TCustomForm::PlaceOnShow() {
    // The window shows where the form says it is; only the first showing of a centred form
    // chooses a place of its own. Both need the frame, which Qt knows once the window is made.
    View()->winId();  // makes the window
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!FPlaced && FPosition == poScreenCenter && screen) {
        const QRect area = screen->availableGeometry();
        const QSize frame = View()->frameGeometry().size();
        View()->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    } else {
        View()->move(Left(), Top());
    }
    FPlaced = true;
}

void TCustomForm::FocusActiveControl() {
    if (FActiveControl && FActiveControl->CanFocus())
        SetFocusedControl(FActiveControl);
    else
        SelectNext(nullptr, true);
}

TModalResult TCustomForm::ShowModal() {
    // A shown form would not be modal, and a second loop would leave the first one unending.
    if (Visible() || FModalLoop) throw EInvalidOperation("Cannot make a visible window modal");
    if (Destroying()) throw EInvalidOperation("Cannot show a window that is being destroyed");
    FModalResult = mrNone;
    // The window active before gets the activation back at the end, as from any dialog.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    // Handlers run from here on may free the form; after them only `modal` is sure to be there.
    const TWeakRef<TCustomForm> self(this);
    const auto gone = [&] { return !self || self->Destroying(); };
    TModalLoop modal;
    FModalLoop = &modal;
    const auto finish = [&] {
        if (!gone()) {
            FModalLoop = nullptr;
            modal.Result = FModalResult;
            Hide();
            if (View()) View()->setWindowModality(Qt::NonModal);
        }
        if (previous && previous->isVisible()) previous->activateWindow();
    };
    try {
        ViewNeeded();
        if (!View()) throw EInvalidOperation("Cannot show a window that is being destroyed");
        Show();
        if (!gone() && FModalResult == mrNone) modal.Loop.exec();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return modal.Result;
}

void TCustomForm::SetModalResult(TModalResult value) {
    FModalResult = value;
    if (FModalLoop && value != mrNone) FModalLoop->Loop.quit();
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (!CloseQuery()) return;
    if (Modal()) {
        SetModalResult(mrCancel);
        return;
    }
    Hide();
    if (Application && Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::Release() {
    if (Destroying()) return;
    (new TFormReleaser(this))->deleteLater();
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}

bool TCustomForm::DispatchDialogKey(TWinControl* control, int key,
                                    Qt::KeyboardModifiers modifiers) {
    for (TWinControl* child : control->TabList()) {
        if (!child->Visible() || !child->Enabled()) continue;  // nor anything inside it
        if (child->DialogKey(key, modifiers) || DispatchDialogKey(child, key, modifiers))
            return true;
    }
    return false;
}

bool TCustomForm::ViewEvent(QObject* watched, QEvent* event) {
    if (watched != View()) return TWinControl::ViewEvent(watched, event);
    switch (event->type()) {
        case QEvent::Close:
            event->ignore();  // the form decides what closing means
            // Behind a modal form the frame's close box does nothing, as every other input.
            if (QWidget* modal = QApplication::activeModalWidget(); !modal || modal == View())
                Close();
            return true;
        case QEvent::Move:
        case QEvent::Resize:
            if (!FPlacing) PlaceFromView();  // the user or the window system moved the frame
            return false;
        case QEvent::WindowActivate:
            // Qt would pick a control of its own for a window without a focused one.
            if (!FFocusedControl) FocusActiveControl();
            Activate();
            return false;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            return DispatchDialogKey(this, key->key(), key->modifiers());
        }
        default: return TWinControl::ViewEvent(watched, event);
    }
}

TApplication::TApplication() : TComponent(nullptr) { Application = this; }

TApplication::~TApplication() {
    // The forms go while they can still reach the application object.
    MarkDestroying();
    TComponent::BeforeDestruction();
    if (Application == this) Application = nullptr;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}

void TApplication::HandleException(TComponent* sender) {
    ReportCurrentException([&](const std::exception& error) {
        if (!OnException) return ShowException(error);
        try {
            OnException(sender, error);
        } catch (...) {
            ReportCurrentException(WriteException);  // the handler of errors failed itself
        }
    });
}

void TApplication::ShowException(const std::exception& error) { WriteException(error); }

void TApplication::Initialize() {
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own default would be one more font to find and load, for widgets that never show it.
    QApplication::setFont(TFont().ToQFont());
}

void TApplication::SetTitle(const QString& value) {
    FTitle = value;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TCustomForm*>(Components(i)); form && form->View())
            ApplyApplicationTitle(form->View());
}

void TApplication::Run() {
    if (!FMainForm) return;
    FMainForm->Show();
    if (FTerminated) return;
    FRunning = true;
    QApplication::exec();
    FRunning = false;
}

void TApplication::Terminate() {
    FTerminated = true;
    // Outside Run there is no loop of ours to end, and Qt would end the next loop that starts,
    // a modal showing's, at once instead.
    if (FRunning) QCoreApplication::exit(0);
}

void ApplyApplicationTitle(QWidget* window) {
    // The icon text is what desktops show for a window in their task bars.
    if (Application && !Application->Title().isEmpty())
        window->setWindowIconText(Application->Title());
}

void HandleException(TComponent* sender) {
    if (Application) return Application->HandleException(sender);
    ReportCurrentException(WriteException);
}
