// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows' layouts share: making a control in its designed place, and texts.
#include <QString>

#include "Forms.h"

inline QString Utf8(const char* utf8) { return QString::fromUtf8(utf8); }

// A control of `form`, named and placed, that holds back work depending on its other settings
// until the layout calls Loaded.
template <class T>
T* Make(TCustomForm* form, const char* name, int left, int top, int width, int height) {
    auto* control = new T(form);
    control->BeginLoading();
    control->SetName(QString::fromLatin1(name));
    control->SetBounds(left, top, width, height);
    control->SetParent(form);
    return control;
}

// Starts a window's layout: both windows are centred at first, sizeable, in the button-face
// colour, with the program's UI font.
inline void BeginWindowLayout(TCustomForm* form, const char* name, const char* caption,
                              int clientWidth, int clientHeight) {
    form->BeginLoading();
    form->SetName(QString::fromLatin1(name));
    form->SetCaption(Utf8(caption));
    form->SetClientSize(clientWidth, clientHeight);
    form->SetPosition(poScreenCenter);
    form->SetBorderStyle(bsSizeable);
    form->SetColor(clBtnFace);
    form->Font().SetName(QString::fromLatin1(DefaultFontName));
    form->Font().SetHeight(-11);
    form->Font().SetColor(clWindowText);
}

// Ends the loading of the form's components, then of the form itself.
inline void EndLoading(TCustomForm* form) {
    for (int i = 0; i < form->ComponentCount(); ++i) form->Components(i)->Loaded();
    form->Loaded();
}
