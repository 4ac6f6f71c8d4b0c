#pragma once

#include <QString>
#include <QStringList>

#include "outline/Outline.h"

namespace hse {

// The outline engine (magic wand, edge following, opaque areas, label images), or why it cannot
// be had: OpenCV lives in a module of ours that is loaded on the first use of an outline tool
// and stays loaded, so the editor starts without it.
struct OutlineEngineLoad {
    const outline::Engine* engine = nullptr;
    QString error;  // for the user, naming what is missing, when engine is null
};

// Loads the module once, from the library folder of an installed tree or the program's folder.
const OutlineEngineLoad& LoadOutlineEngine();

// Loads the module from the first of `folders` that holds it; for tests of what the user is
// told when the module or a library it needs is missing.
OutlineEngineLoad LoadOutlineEngineFrom(const QStringList& folders);

}  // namespace hse
