#include "settings/PresetStore.h"

#include "form/StartUpRules.h"
#include "platform/NameOrder.h"
#include "settings/WindowSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString& fileSuffix() {
    static const QString suffix = QStringLiteral(".ini");
    return suffix;
}

// What most file systems store of one name, in bytes.
constexpr qsizetype kNameBytes = 255;

}  // namespace

PresetStore::PresetStore(QString folder) : m_folder(std::move(folder)) {}

QString PresetStore::folderBeside(const QString& settingsPath) {
    return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/presets");
}

std::optional<QString> PresetStore::nameProblem(const QString& name) {
    if (name.trimmed().isEmpty()) return QStringLiteral("プリセットの名前を入力してください。");
    if (name.front().isSpace() || name.back().isSpace())
        return QStringLiteral("プリセットの名前の前後に空白は使えません。");
    if (name == u"." || name == u"..")
        return QStringLiteral("「%1」はプリセットの名前に使えません。").arg(name);
    // A name beginning with "." would be a hidden file, out of the menu's sight.
    if (name.startsWith(u'.')) return QStringLiteral("プリセットの名前は「.」で始められません。");
    for (const QChar c : name) {
        if (c == u'/') return QStringLiteral("プリセットの名前に「/」は使えません。");
        // NUL and line breaks among them: neither a file name nor a menu item holds them.
        if (c.category() == QChar::Other_Control || c.isSurrogate())
            return QStringLiteral("プリセットの名前に制御文字は使えません。");
    }
    if (name.toUtf8().size() + fileSuffix().size() > kNameBytes)
        return QStringLiteral("プリセットの名前が長すぎます（UTF-8 で %1 バイトまで）。")
            .arg(kNameBytes - fileSuffix().size());
    return std::nullopt;
}

QStringList PresetStore::names() const {
    const QStringList files = QDir(m_folder).entryList({u'*' + fileSuffix()}, QDir::Files);
    QStringList candidates;
    for (const QString& file : files) {
        const QString name = file.chopped(fileSuffix().size());
        if (!nameProblem(name)) candidates.append(name);
    }
    QStringList ordered;
    ordered.reserve(candidates.size());
    for (const qsizetype index : caseInsensitiveOrder(candidates))
        ordered.append(candidates[index]);
    return ordered;
}

bool PresetStore::contains(const QString& name) const {
    const QFileInfo file(pathOf(name));
    return file.exists() || file.isSymLink();
}

QString PresetStore::pathOf(const QString& name) const {
    return m_folder + u'/' + name + fileSuffix();
}

bool PresetStore::save(const QString& name, const FormValues& values) const {
    return saveWindowSettings(values, pathOf(name));
}

std::optional<FormValues> PresetStore::load(const QString& name, const FormValues& current) const {
    // The settings file's reader takes a missing file for an empty one; a preset must exist.
    const QFileInfo file(pathOf(name));
    if (!file.isFile() || !file.isReadable()) return std::nullopt;
    FormValues values =
        withRefusedCheckStates(loadWindowSettings(file.filePath(), current), current);
    // Option2 is assigned after Option1; selecting it deselects Option1.
    if (values.renameMode) values.dummyMode = false;
    return values;
}

std::optional<QString> PresetStore::remove(const QString& name) const {
    QFile file(pathOf(name));
    if (file.remove()) return std::nullopt;
    return file.errorString();
}
