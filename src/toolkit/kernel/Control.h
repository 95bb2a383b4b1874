// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls: bounds, visibility, enabled state, text, font and colour kept by the layer, with a
// Qt widget (the view) that shows them while the parent has a window.
#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "Component.h"
#include "Errors.h"
#include "Graphics.h"

class QEvent;
class QObject;
class TWinControl;
class TCustomForm;

using TNotifyEvent = std::function<void(TComponent* sender)>;

enum TAlign { alNone, alTop };
enum TCursor { crDefault, crHandPoint };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);

    TWinControl* Parent() const { return FParent; }
    // Moves the control, and the view it had, to `parent`; without a parent it has no view.
    // Ignored while either is going (a control may still leave its parent then). Throws
    // EInvalidOperation, changing nothing, for a parent that is the control or lies inside it.
    virtual void SetParent(TWinControl* parent);
    TCustomForm* ParentForm() const;
    // `control` is this one or lies inside it.
    bool Contains(const TControl* control) const;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all parents up to a shown form.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    // Caption and Text are one value, as for every control of the toolkit.
    const QString& Caption() const { return FText; }
    void SetCaption(const QString& value) { SetText(value); }
    const QString& Text() const { return FText; }
    void SetText(const QString& value);

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font) { FFont.Assign(font); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);

    TNotifyEvent OnClick;

    virtual void Click();
    void Invalidate();
    // Paints at once, before returning, and so is safe to call from any handler: a control that
    // is not on screen yet, or a call made while the window paints, gets its picture painted
    // with the first frame that can show it.
    void Repaint();

    QWidget* View() const { return FView; }

    // What a screen reader calls the control: the name set, else the one it shows (ShownName).
    QString AccessibleName() const;
    void SetAccessibleName(const QString& value);
    // The control this one names, as a label names the edit beside it; null for most.
    virtual TWinControl* LabelFor() const { return nullptr; }
    // What Qt's accessibility is told the view is. NoRole leaves it to the view's own kind, which
    // Qt knows (a line edit, a push button); the control then hands the view its name.
    virtual QAccessible::Role AccessibleRole() const { return QAccessible::NoRole; }
    // Tells Qt that the name read aloud may have changed.
    void AccessibleNameChanged();

protected:
    ~TControl() override;
    void BeforeDestruction() override;

    virtual void TextChanged() {}
    virtual void FontChanged();
    virtual void ColorChanged() {}
    virtual void EnabledChanged() {}
    virtual void VisibleChanged() {}
    virtual void BoundsChanged() {}
    // The name without one set: that of the label naming the control, else the caption as it
    // shows, without accelerator marks.
    virtual QString ShownName() const;
    // The control among the parent's that names this one, or null.
    const TControl* NamingLabel() const;
    // `sibling`, a control of the same parent, has just got its view.
    virtual void SiblingViewMade(const TControl* /*sibling*/) {}

    // The Qt side. A view is made while the parent has a window and dropped with it.
    virtual QWidget* CreateView(QWidget* parentView) = 0;
    virtual void SyncView();
    void MakeView();
    // The view stops talking to the control at once. It goes at once too, unless Qt may still
    // be delivering to it (a TReactionScope is open); then it is hidden and goes when Qt is done.
    virtual void DropView();
    // The view has just been dropped: forget the parts made inside it.
    virtual void ViewDropped() {}
    // The parent has just got a window (or this control a new parent that has one).
    virtual void ParentWindowReady();
    // Qt events of the view and of its parts, all in one place; true eats the event.
    virtual bool ViewEvent(QObject* watched, QEvent* event);
    // Watches `object` on behalf of this control (the view itself is watched already).
    void WatchViewPart(QObject* object);
    // Deletes a view or a part of one: at once, unless Qt may still be delivering to it (a
    // TReactionScope is open); then it is hidden, without the focus, and goes when Qt is done.
    static void DisposeViewWidget(QWidget* widget);
    // Runs `reaction` to something Qt reported (an event, a signal, a pop-up's result) inside a
    // TReactionScope. An exception goes to HandleException with this control as the sender
    // instead of on into Qt; false then.
    template <class F>
    bool React(F&& reaction);
    // Connects a signal of the view, or of a part of it, to `reaction`, run as React runs it.
    // The connection goes with the view.
    template <class Sender, class Signal, class F>
    void ConnectView(Sender* sender, Signal signal, F reaction) {
        FViewConnections.push_back(
            QObject::connect(sender, signal, sender, [this, reaction] { React(reaction); }));
    }

    bool FMouseInControl = false;

private:
    friend class TWinControl;
    friend class TViewBridge;
    void ParentFontChanged();
    void ParentColorChanged();
    // Hiding or disabling a control that holds the focus, or holds the control that does: Qt's
    // focus is taken off its view first, and once the control has heard of the change the form
    // passes the focus on in tab order.
    void TakeViewFocus();
    void PassFocusOn();

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    QString FText;
    TFont FFont;
    bool FParentFont = true;
    bool FSettingParentFont = false;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TAlign FAlign = alNone;
    TCursor FCursor = crDefault;
    QString FHint;
    bool FShowHint = false;
    QString FAccessibleName;
    QPointer<QWidget> FView;
    QPointer<QObject> FBridge;
    std::vector<QMetaObject::Connection> FViewConnections;
};

template <class F>
bool TControl::React(F&& reaction) {
    const TReactionScope scope;
    try {
        reaction();
        return true;
    } catch (...) {
        HandleException(this);
        return false;
    }
}

// A control without a window of its own: it paints itself on a canvas.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
    QAccessible::Role AccessibleRole() const override { return QAccessible::Graphic; }

protected:
    ~TGraphicControl() override = default;
    TCanvas& Canvas() { return FCanvas; }
    // Draws the control on the canvas. Called outside a paint event it draws nothing: a control
    // that wants to be painted at once calls Repaint.
    virtual void Paint() {}
    QWidget* CreateView(QWidget* parentView) override;
    bool ViewEvent(QObject* watched, QEvent* event) override;

private:
    TCanvas FCanvas;
};
