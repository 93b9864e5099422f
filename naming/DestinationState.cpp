/*
 * Builds the state of a destination folder from one look at it, either taken here or handed over
 * from the source's listing. Both readDestination forms pass their look to destinationFrom, which
 * gives none when no folder is there. The form with seen falls back to a fresh look whenever the
 * listing's cannot serve.
 */
#include "naming/DestinationState.h"

DestinationState readDestination(FileSystem& files, const QString& folder,
                                 const QString& sourceFolder) {
    const QString path = withFolderSeparator(folder);
    if (std::optional<DestinationState> state =
            destinationFrom(files, files.lookAtFolder(path), path, sourceFolder))
        return std::move(*state);
    // isSource stays false here even when both paths are equal, and maxNameBytes keeps its 255.
    DestinationState missing;
    missing.sourceFolder = withFolderSeparator(sourceFolder);
    missing.folder = path;
    return missing;
}

DestinationState readDestination(FileSystem& files, const QString& folder,
                                 const QString& sourceFolder, SeenFolders seen) {
    const QString path = withFolderSeparator(folder);
    const auto top = seen.constFind(QString());
    // Paths are compared as text, so the source spelt another way is read afresh.
    if (path != withFolderSeparator(sourceFolder) || top == seen.cend())
        return readDestination(files, folder, sourceFolder);
    std::optional<DestinationState> state = destinationFrom(files, *top, path, sourceFolder);
    if (!state) return readDestination(files, folder, sourceFolder);
    // The folder's own entry is used up by now; what remains is the folders below it.
    seen.erase(top);
    state->seenBelow = std::move(seen);
    return std::move(*state);
}

std::optional<DestinationState> destinationFrom(FileSystem& files, FolderLook look,
                                                const QString& folder,
                                                const QString& sourceFolder) {
    // The identity comparison below relies on look having one.
    if (!look.identity) return std::nullopt;
    DestinationState state;
    state.sourceFolder = withFolderSeparator(sourceFolder);
    state.folder = withFolderSeparator(folder);
    // A rename reads the source folder itself: the same path needs no second look.
    state.isSource = state.folder == state.sourceFolder ||
                     look.identity == files.folderIdentity(state.sourceFolder);
    state.names.reserve(look.names.size());
    for (const QString& name : look.names) state.names.add(name);
    state.foldsNames = look.foldsNames;
    state.maxNameBytes = look.maxNameBytes.value_or(state.maxNameBytes);
    return state;
}
