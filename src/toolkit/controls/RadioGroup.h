// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A framed group of radio items laid out in columns, its caption on the frame's top line.
#include <QStringList>
#include <vector>

#include "WinControl.h"

class QRadioButton;

class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* owner);

    const QStringList& Items() const { return FItems; }
    // Clears the selection when it lies past the new list's end, then rebuilds the buttons, which
    // happens only once a view exists.
    void SetItems(const QStringList& items);
    int Columns() const { return FColumns; }
    // Clamped to 1..16, so 0 gives one column and 20 gives sixteen.
    void SetColumns(int columns);
    // -1 when no item is selected.
    int ItemIndex() const { return FItemIndex; }
    // Any index outside -1..count-1 becomes -1, which unchecks every item.
    void SetItemIndex(int index);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Grouping; }

protected:
    ~TRadioGroup() override = default;
    void SyncView() override;
    bool ViewEvent(QObject* watched, QEvent* event) override;
    void TextChanged() override;
    void FontChanged() override;
    void BoundsChanged() override;
    void FocusView(Qt::FocusReason reason) override;
    // Forgets the buttons without disposing of them, so the next SyncView makes them again.
    void ViewDropped() override { FButtons.clear(); }

private:
    void Paint(TCanvas& canvas);
    int CaptionHeight() const;
    void MakeButtons();
    void CheckButtons();
    void ArrangeButtons();
    void ButtonClicked(int index);

    QStringList FItems;
    int FColumns = 1;
    int FItemIndex = -1;
    // One per item, in item order, children of the view.
    std::vector<QRadioButton*> FButtons;
};
