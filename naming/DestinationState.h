#pragma once

#include "naming/NameIndex.h"
#include "naming/SourceListing.h"
#include "platform/FileSystem.h"

#include <QString>

// The folder that a plan's names go into, read once and used for every plan made while the
// folders stay the same; a change of options does not read it again.
struct DestinationState {
    QString sourceFolder;  // both with their separator at the end, or empty
    QString folder;
    bool isSource = false;  // the source folder itself, however it is spelt
    // Names that differ only in letter case or Unicode form are one name there.
    bool foldsNames = false;
    NameIndex names;         // every entry, hidden files and folders included
    int maxNameBytes = 255;  // the longest name the folder's file system stores
    // Names that rows already run under an earlier plan of the same run took: a target among
    // them is left alone as the later of two rows with one name.
    NameIndex taken;
    // The folders below it as the source's listing saw them, when it is the source: a tree's
    // plan takes them instead of reading each folder again.
    SeenFolders seenBelow;
};

// Reads folder and tells whether it is sourceFolder. A rename reads the source folder
// itself. A folder that cannot be read has no names.
DestinationState readDestination(FileSystem& files, const QString& folder,
                                 const QString& sourceFolder);

// The same from what the source's listing saw (gatherSource's *seen), when folder is the
// source and the listing saw it; else read as above.
DestinationState readDestination(FileSystem& files, const QString& folder,
                                 const QString& sourceFolder, SeenFolders seen);

// The same from what was seen of folder: none when no folder is there.
std::optional<DestinationState> destinationFrom(FileSystem& files, FolderLook look,
                                                const QString& folder, const QString& sourceFolder);
