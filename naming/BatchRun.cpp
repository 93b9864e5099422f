#include "naming/BatchRun.h"

#include "naming/BatchReport.h"
#include "naming/NameComposition.h"
#include "platform/CodePage932.h"

#include <QScopeGuard>

#include <limits>

namespace {

QString withSeparator(const QString& folder) {
    return folder.endsWith(kFolderSeparator) ? folder : folder + kFolderSeparator;
}

// A composed name must be one file name in its folder, never a way out of it.
bool isSingleFileName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(kFolderSeparator) &&
           !name.contains(QChar(0));
}

int progressNumber(qint64 value) {
    return int(qBound(qint64(std::numeric_limits<int>::min()), value,
                      qint64(std::numeric_limits<int>::max())));
}

MessageRequest checkMessage(const char16_t* text) {
    return {QString::fromUtf16(text), MessageButtons::Ok, MessageIcon::None, std::nullopt};
}

}  // namespace

BatchRun::BatchRun(BatchServices services) : m_services(std::move(services)) {}

void BatchRun::requestStop() {
    if (m_running && m_stop == Stop::None) m_stop = Stop::Cancel;
}

void BatchRun::abandon() {
    if (m_running) m_stop = Stop::Abandon;
}

void BatchRun::run() {
    if (m_running) return;
    m_running = true;
    m_stop = Stop::None;
    const auto finished = qScopeGuard([this] { m_running = false; });

    BatchWindow& window = m_services.window;
    const QString folderText = window.sourceFolderText();
    // An empty folder text lists nothing; the checks below stop the run before it matters.
    const FolderListing listing =
        folderText.isEmpty() ? FolderListing{} : m_services.files.listFiles(folderText);
    const QString sourceFolder = withSeparator(folderText);
    m_iCount = 0;

    const NameMode mode = window.selectedMode();
    if (mode == NameMode::None) return;
    if (mode == NameMode::Dummy) {
        if (window.sourceFolderText().isEmpty()) {
            m_services.messages.show(checkMessage(u"作成元フォルダを指定してください"));
            return;
        }
        if (window.destinationFolderText().isEmpty()) {
            m_services.messages.show(checkMessage(u"保存先フォルダを指定してください"));
            return;
        }
    } else if (window.sourceFolderText().isEmpty()) {
        m_services.messages.show(checkMessage(u"リネーム元フォルダを選択してください"));
        return;
    }
    if (listing.error != FileError::None) {
        m_services.messages.show({QStringLiteral("作成元フォルダを開けません（%1）。\n%2")
                                      .arg(BatchReport::reason(listing.error), folderText),
                                  MessageButtons::Ok, MessageIcon::Warning, std::nullopt});
        return;
    }
    runMode(mode, sourceFolder, listing);
}

void BatchRun::runMode(NameMode mode, const QString& sourceFolder, const FolderListing& listing) {
    m_checkedDestination.clear();
    m_listedNames.reset();
    m_dayOfLabel = {};
    std::unique_ptr<ProgressWindow> progress =
        m_services.progress.open(mode, [this] { requestStop(); });
    const qint64 count = listing.names.size();
    progress->setMaximum(progressNumber(count - 1));
    progress->show();

    BatchReport report;
    const qint64 bound = count - 1;
    m_iCount = 0;
    while (m_iCount <= bound) {
        if (m_iCount % 2 == 0) m_services.events.yield();
        if (m_stop != Stop::None) break;
        const QString& entry = listing.names.at(m_iCount);
        FileError error = FileError::None;
        const std::optional<FileDetails> details =
            m_services.files.details(sourceFolder + entry, &error);
        if (!details) {
            report.addFailed(entry, error);
        } else {
            const QString dateLabel = cachedDateLabel(details->lastModified);
            const QString sizeLabel = SizeLabel(details->length);
            if (mode == NameMode::Dummy)
                makeDummy(sourceFolder, listing, entry, dateLabel, sizeLabel, report);
            else
                renameInPlace(sourceFolder, entry, dateLabel, sizeLabel, report);
        }
        progress->setValue(progressNumber(m_iCount));
        ++m_iCount;
    }
    progress->close();
    if (m_stop == Stop::Abandon) return;
    m_services.messages.show(report.closingMessage(mode));
}

void BatchRun::makeDummy(const QString& sourceFolder, const FolderListing& listing,
                         const QString& entry, const QString& dateLabel, const QString& sizeLabel,
                         BatchReport& report) {
    const QString destinationText = m_services.window.destinationFolderText();
    const QString name =
        ComposeName(m_services.window.nameOptions(NameMode::Dummy), entry, dateLabel, sizeLabel);
    // The destination can be emptied during a yield; joining an empty folder would write
    // into the root of the file system.
    if (destinationText.isEmpty()) {
        report.addSkipped(entry, BatchReport::Refusal::NoDestination);
        return;
    }
    if (!isSingleFileName(name)) {
        report.addSkipped(entry, BatchReport::Refusal::InvalidName);
        return;
    }
    const QString destinationFolder = withSeparator(destinationText);
    if (destinationIsSource(destinationFolder, sourceFolder) && isListed(listing, name)) {
        report.addSkipped(entry, BatchReport::Refusal::WouldReplaceSource);
        return;
    }
    const FileError error = m_services.files.writeFile(
        destinationFolder + name, dummyContent(m_services.window.commentText()));
    if (error == FileError::None)
        report.addDone();
    else
        report.addFailed(entry, error);
}

void BatchRun::renameInPlace(const QString& sourceFolder, const QString& entry,
                             const QString& dateLabel, const QString& sizeLabel,
                             BatchReport& report) {
    const QString name =
        ComposeName(m_services.window.nameOptions(NameMode::Rename), entry, dateLabel, sizeLabel);
    if (!isSingleFileName(name)) {
        report.addSkipped(entry, BatchReport::Refusal::InvalidName);
        return;
    }
    const FileError error =
        name == entry ? FileError::None
                      : m_services.files.renameNoReplace(sourceFolder + entry, sourceFolder + name);
    if (error == FileError::None)
        report.addDone();
    else
        report.addFailed(entry, error);
}

bool BatchRun::destinationIsSource(const QString& destinationFolder, const QString& sourceFolder) {
    if (destinationFolder != m_checkedDestination) {
        const std::optional<FolderIdentity> destination =
            m_services.files.folderIdentity(destinationFolder);
        m_checkedDestinationIsSource =
            destination && destination == m_services.files.folderIdentity(sourceFolder);
        m_checkedDestination = destinationFolder;
    }
    return m_checkedDestinationIsSource;
}

bool BatchRun::isListed(const FolderListing& listing, const QString& name) {
    if (!m_listedNames) m_listedNames.emplace(listing.names.cbegin(), listing.names.cend());
    return m_listedNames->contains(name);
}

const QByteArray& BatchRun::dummyContent(const QString& comment) {
    if (m_content.isEmpty() || comment != m_commentOfContent) {
        m_content = codepage932::encode(comment) + QByteArrayLiteral("\r\n");
        m_commentOfContent = comment;
    }
    return m_content;
}

QString BatchRun::cachedDateLabel(const LocalDateTime& lastModified) {
    // Files of one folder often share their day, and the label depends on nothing else.
    if (lastModified.date != m_dayOfLabel || m_dateLabel.isEmpty()) {
        m_dateLabel = DateLabel(lastModified, m_services.dateFormats);
        m_dayOfLabel = lastModified.date;
    }
    return m_dateLabel;
}
