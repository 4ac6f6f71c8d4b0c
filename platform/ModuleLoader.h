#pragma once

#include <QString>
#include <QStringList>

namespace hse {

// A module of the editor's own (a shared library that wraps a large outside library, loaded on
// first use so that the editor starts without it), or why it could not be had.
struct LoadedModule {
    // The module's entry function; null when the module could not be loaded.
    void (*entry)() = nullptr;
    QString file;   // where it was found
    QString error;  // for the user, naming what is missing, when entry is null
};

// What the user is told when a module cannot be loaded. `notFound` gets the module's file
// name (%1) and the folders looked in (%2); `notLoaded` the system loader's text (%1), which
// names the library the module needs that is missing; `otherVersion` the module's file (%1),
// for a module without the entry function or one whose entry refuses this editor's version.
struct ModuleTexts {
    QString notFound;
    QString notLoaded;
    QString otherVersion;
};

// Where the editor's modules are looked for, in this order: the library folder of an
// installed tree, then the program's own folder.
QStringList ModuleFolders();

// Loads `name` from the first of `folders` that holds it and resolves `entry` in it. The
// library is never unloaded: the libraries behind the modules keep state and threads of their
// own.
LoadedModule LoadModule(const QString& name, const QStringList& folders, const char* entry,
                        const ModuleTexts& texts);

}  // namespace hse
