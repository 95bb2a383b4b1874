// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Forms (top-level windows) and the application object.
#include <QIcon>
#include <exception>
#include <functional>
#include <memory>

#include "FormInput.h"
#include "WinControl.h"

struct TModalLoop;

enum TPosition { poDesigned, poScreenCenter };
// Asked before a form closes; setting `canClose` to false keeps it open.
using TCloseQueryEvent = std::function<void(TComponent* sender, bool& canClose)>;
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);

    // The bounds of a form are its frame's, on the screen; the client area is what the frame
    // leaves. Until the window is made the frame is not known and counts as nothing.
    void SetBounds(int left, int top, int width, int height) override;
    void SetClientSize(int width, int height);
    int ClientWidth() const override { return FClientWidth; }
    int ClientHeight() const override { return FClientHeight; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    const QIcon& Icon() const { return FIcon; }
    void SetIcon(const QIcon& icon);

    // The control that has, or will get when the form is shown, the focus.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // The control the layer considers focused: CM_EXIT and CM_ENTER follow its changes.
    TWinControl* FocusedControl() const { return FFocusedControl; }
    void FocusControl(TWinControl* control);
    // `reason` is what Qt hears of the move.
    void SetFocusedControl(TWinControl* control, Qt::FocusReason reason = Qt::OtherFocusReason);
    // Moves the focus to the next (or previous) focusable control in tab order after `current`;
    // without a current control, to the first (or last). A move by the keyboard gives the Tab
    // or Backtab reason, which has Qt's styles mark the focus.
    void SelectNext(TWinControl* current, bool forward,
                    Qt::FocusReason reason = Qt::OtherFocusReason);
    // `control` has been hidden or disabled: if that leaves the focused control unable to keep
    // the focus, the focus goes on to the next control in tab order, or nowhere.
    void DefocusControl(TControl* control);

    void Show();
    // Shows the form and runs events until ModalResult is set or the form goes (mrCancel then,
    // unless a result was set). Throws EInvalidOperation for a form already shown or modal.
    TModalResult ShowModal();
    // Hides the form (ends its modal loop, or the application for the main form) unless
    // CloseQuery says no.
    void Close();
    // Whether the form may close: OnCloseQuery's answer, yes without one.
    virtual bool CloseQuery();
    TCloseQueryEvent OnCloseQuery;
    // Frees the form once control is back in the event loop that was running when it was asked
    // for, after the handler that asked (and every other of the form) has returned. For a handler
    // that wants its own form gone.
    void Release();
    bool Modal() const { return FModalLoop != nullptr; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value);

    TNotifyEvent OnActivate;

    // While on, files dragged over the window are taken wherever they land, even over an edit,
    // and dropping them sends WM_DROPFILES to the form, which raises OnDropFiles.
    bool DragAcceptFiles() const { return FDragAcceptFiles; }
    void SetDragAcceptFiles(bool value);
    TDropFilesEvent OnDropFiles;
    // Asked as files are dragged over the window; none set takes any files.
    TAcceptFilesEvent OnAcceptFiles;
    // While on, OnKeyDown sees each key before the control that has the focus.
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    TKeyEvent OnKeyDown;
    // The input the form of `control` takes before the control does, for an event of one of
    // the control's views: a previewed key, files dragged or dropped. True when taken.
    static bool TakesInputFirst(TControl* control, QObject* watched, QEvent* event);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Window; }

protected:
    ~TCustomForm() override;
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;
    QWidget* CreateView(QWidget* parentView) override;
    void SyncView() override;
    bool ViewEvent(QObject* watched, QEvent* event) override;
    void TextChanged() override;
    void VisibleChanged() override;
    bool ViewWaitsForShowing() const override { return true; }
    void HandleCreated() override;
    void WMDestroy(TMessage& message) override;
    virtual void Activate();
    void WndProc(TMessage& message) override;
    virtual void WMDropFiles(TMessage& message);
    virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);

private:
    friend class TControl;
    // Before `control` leaves its parent: true when the focused or the active control is
    // inside it, with `from` the control before it in tab order, from where the focus goes on
    // should it leave along (null: from the start). False while any of them is going.
    bool FocusInside(const TControl* control, TWinControl*& from) const;
    // After the move: the focus passes on from `from` if the focused control left the form or
    // can no longer take it, and an active control that left is forgotten.
    void FocusMovedAway(const TControl* control, TWinControl* from);
    // Puts the window's frame at `frame`'s top-left corner with a client area of `client`.
    void SetPlace(const QRect& frame, const QSize& client);
    void PlaceFromView();
    void SyncSize();
    QSize FrameExtent() const;
    // Makes the widgets if need be, puts the window where the form is and activates it; false
    // when the form is going and makes no window any more.
    bool ShowView();
    void PlaceOnShow();
    void FocusActiveControl();
    // The focused control loses the focus but stays the active control, which gets it back when
    // the form shows again.
    void ExitFocusedControl();
    std::vector<TWinControl*> FocusOrder() const;
    bool DispatchDialogKey(TWinControl* control, int key, Qt::KeyboardModifiers modifiers);
    // Gives `control`'s view the Qt focus unless the focus is in it already.
    static void FocusInView(TWinControl* control, Qt::FocusReason reason = Qt::OtherFocusReason);
    bool PreviewKey(QObject* watched, QEvent* event);
    bool FileDragEvent(QObject* watched, QEvent* event);

    int FClientWidth = 0;
    int FClientHeight = 0;
    TPosition FPosition = poDesigned;
    TBorderStyle FBorderStyle = bsSizeable;
    QIcon FIcon;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FPlaced = false;
    bool FPlacing = false;      // the window is being moved or sized to the form's place
    bool FShowingView = false;  // ShowView is making the window it shows
    TModalResult FModalResult = mrNone;
    TModalLoop* FModalLoop = nullptr;
    bool FDragAcceptFiles = false;
    bool FKeyPreview = false;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}

protected:
    ~TForm() override = default;
};

using TExceptionEvent = std::function<void(TComponent* sender, const std::exception& error)>;

// The root of ownership: it may live on the stack, and frees the forms it owns when it goes.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value);
    TCustomForm* MainForm() const { return FMainForm; }

    // Creates a form owned by the application; the first one becomes the main form. A
    // constructor that throws leaves `reference` as it was, and the form torn down whole.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T(this);
        if (!FMainForm) FMainForm = reference;
    }

    // Shows the main form and dispatches events until it closes.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Call inside a catch: hands the exception to OnException, or to ShowException without one.
    // Nothing escapes, and the program carries on.
    void HandleException(TComponent* sender);
    // Writes the message to standard error.
    void ShowException(const std::exception& error);
    TExceptionEvent OnException;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    QString FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FRunning = false;
};

extern TApplication* Application;

// Set by TCustomForm for every form it shows; the desktop's task-bar text of the program.
void ApplyApplicationTitle(QWidget* window);
