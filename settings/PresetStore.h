#pragma once

#include "form/FormValues.h"

#include <QString>
#include <QStringList>

#include <optional>

// Named presets: the main window's values, each in a profile file of its own in the settings
// file's form, named after the preset with ".ini" added, in the folder "presets" beside the
// settings file. The window and the command line keep them in the same place, so a preset
// saved in one is read by the other.
class PresetStore {
public:
    explicit PresetStore(QString folder);

    // The presets' folder for the settings file at settingsPath.
    static QString folderBeside(const QString& settingsPath);

    const QString& folder() const { return m_folder; }

    // Why name cannot be a preset's name, as the message to show, or nothing when it can: a
    // preset's name must be one file name of its own that the menu shows as typed.
    static std::optional<QString> nameProblem(const QString& name);

    // The presets there, in name order; entries whose names could not be a preset's are left
    // out.
    QStringList names() const;

    // Whether anything at all stands at the preset's file name, so that a save asks first.
    bool contains(const QString& name) const;

    QString pathOf(const QString& name) const;

    // Writes the values under name, as the settings file is written; the folder is created
    // when missing. False when the file could not be written.
    bool save(const QString& name, const FormValues& values) const;

    // The values as saved, over current as the window takes a settings file's: a missing key
    // leaves its value as loading the settings file does, a check-box state outside 0 to 2
    // keeps current's. Nothing when there is no such preset or it cannot be read.
    std::optional<FormValues> load(const QString& name, const FormValues& current) const;

    // Removes the preset's file (a link, not what it points to). The system's words when it
    // could not.
    std::optional<QString> remove(const QString& name) const;

private:
    QString m_folder;
};
