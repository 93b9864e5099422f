#include "naming/DestinationState.h"

DestinationState readDestination(FileSystem& files, const QString& folder,
                                 const QString& sourceFolder) {
    DestinationState state;
    state.sourceFolder = withFolderSeparator(sourceFolder);
    state.folder = withFolderSeparator(folder);
    const std::optional<FolderIdentity> identity = files.folderIdentity(state.folder);
    // A rename reads the source folder itself: the same path needs no second look.
    state.isSource = identity && (state.folder == state.sourceFolder ||
                                  identity == files.folderIdentity(state.sourceFolder));
    const QStringList names = files.entryNames(state.folder);
    state.names.reserve(names.size());
    for (const QString& name : names) state.names.add(name);
    state.foldsNames = identity && files.foldsNames(state.folder);
    state.maxNameBytes = files.maxNameBytes(state.folder).value_or(state.maxNameBytes);
    return state;
}
