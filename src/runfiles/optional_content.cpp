// SPDX-License-Identifier: GPL-3.0-or-later
#include "optional_content.h"

#include <map>

namespace runfiles::detail {
namespace {

// An entry such as /Event or /Category may be one name or an array of names; either is accepted,
// and anything else matches nothing.
bool HasName(QPDFObjectHandle value, const std::string& name) {
    if (value.isName()) return value.getName() == name;
    if (!value.isArray()) return false;
    for (QPDFObjectHandle item : value.aitems())
        if (item.isName() && item.getName() == name) return true;
    return false;
}

// Whether each layer shows when printed: the default view's base state, its lists, then the
// states its print usage asks for.
std::map<QPDFObjGen, bool> PrintedStates(QPDFObjectHandle layers, QPDFObjectHandle view) {
    std::map<QPDFObjGen, bool> shown;
    // Any base state but /OFF, /Unchanged included, counts as shown.
    const bool base = !(view.isDictionary() && HasName(view.getKey("/BaseState"), "/OFF"));
    for (QPDFObjectHandle layer : layers.aitems())
        if (layer.isIndirect()) shown[layer.getObjGen()] = base;
    if (!view.isDictionary()) return shown;
    // /OFF is applied after /ON, so a layer in both lists ends hidden.
    const auto set = [&](QPDFObjectHandle list, bool on) {
        if (!list.isArray()) return;
        for (QPDFObjectHandle layer : list.aitems()) {
            if (layer.isIndirect() && shown.count(layer.getObjGen())) shown[layer.getObjGen()] = on;
        }
    };
    set(view.getKey("/ON"), true);
    set(view.getKey("/OFF"), false);
    QPDFObjectHandle automatic = view.getKey("/AS");
    if (!automatic.isArray()) return shown;
    // A usage counts only if its events and categories include Print; each listed layer's own
    // /PrintState then overrides the lists. Example: base /OFF, /ON [A] and a print usage naming B
    // with /PrintState /ON leave A and B shown, the rest hidden.
    for (QPDFObjectHandle usage : automatic.aitems()) {
        if (!usage.isDictionary() || !HasName(usage.getKey("/Event"), "/Print") ||
            !HasName(usage.getKey("/Category"), "/Print") || !usage.getKey("/OCGs").isArray())
            continue;
        for (QPDFObjectHandle layer : usage.getKey("/OCGs").aitems()) {
            if (!layer.isIndirect() || !shown.count(layer.getObjGen()) || !layer.isDictionary())
                continue;
            QPDFObjectHandle state = layer.getKey("/Usage").getKey("/Print").getKey("/PrintState");
            if (state.isName()) shown[layer.getObjGen()] = state.getName() != "/OFF";
        }
    }
    return shown;
}

}  // namespace

void CarryPrintedLayers(QPDF& out, QPDF& input) {
    QPDFObjectHandle properties = input.getRoot().getKey("/OCProperties");
    if (!properties.isDictionary() || !properties.getKey("/OCGs").isArray()) return;
    QPDFObjectHandle layers = properties.getKey("/OCGs");
    // Every indirect layer has an entry in shown, so shown.at below finds each layer the loop
    // keeps.
    const std::map<QPDFObjGen, bool> shown = PrintedStates(layers, properties.getKey("/D"));
    QPDFObjectHandle copied = QPDFObjectHandle::newArray();
    QPDFObjectHandle off = QPDFObjectHandle::newArray();
    for (QPDFObjectHandle layer : layers.aitems()) {
        // A layer is an object of its own, which content names; anything else names nothing.
        if (!layer.isIndirect() || !layer.isDictionary()) continue;
        QPDFObjectHandle copy = out.copyForeignObject(layer);
        copied.appendItem(copy);
        if (!shown.at(layer.getObjGen())) off.appendItem(copy);
    }
    // The new view leaves the base state at its default, on, and lists the hidden copies in /OFF;
    // /Order and /OCGs share one array of copies.
    QPDFObjectHandle view = QPDFObjectHandle::newDictionary();
    view.replaceKey("/OFF", off);
    view.replaceKey("/Order", copied);
    QPDFObjectHandle carried = QPDFObjectHandle::newDictionary();
    carried.replaceKey("/OCGs", copied);
    carried.replaceKey("/D", view);
    // Any /OCProperties already in out is replaced.
    out.getRoot().replaceKey("/OCProperties", carried);
}

}  // namespace runfiles::detail
