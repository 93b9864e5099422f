/*
 * Builds the main window from twip positions, links its controls to one another and starts the
 * batch, undo, preset and list work. What is saved, previewed, listed or loaded passes through a
 * FormValues, read by values() and written by apply(), which sets off the same change handlers as
 * a user's click. A run may let events through while it works, so the commands that start one test
 * isRunning() on entry and m_ending afterwards, and keep the list from starting another in
 * between.
 */
#include "app/Form1.h"

#include "app/CommandButton.h"
#include "app/CommentBox.h"
#include "app/FolderDropFilter.h"
#include "app/LockedLineEdit.h"
#include "app/ProgramIcon.h"
#include "app/SeparatorKeyFilter.h"
#include "dialogs/HistoryWindow.h"
#include "dialogs/PlanWindow.h"
#include "dialogs/frmAbout.h"
#include "form/StartUpRules.h"
#include "naming/MediaName.h"
#include "naming/NameComposition.h"
#include "settings/WindowSettings.h"
#include "toolkit/CaptionFit.h"
#include "toolkit/LineEditFit.h"
#include "toolkit/OptionButton.h"
#include "toolkit/ToggleCheckBox.h"
#include "toolkit/Twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <limits>
#include <utility>

namespace {

// Returns the pointer it was given, with its own type, so that a control is created, placed and
// stored in one expression.
template <typename Widget>
Widget* place(Widget* widget, const QRect& geometry) {
    widget->setGeometry(geometry);
    return widget;
}

QLabel* label(const QString& caption, QWidget* parent) {
    auto* result = new QLabel(caption, parent);
    // With the default format a name such as "<b>x</b>" in the preview would be drawn as a bold x.
    result->setTextFormat(Qt::PlainText);
    return result;
}

const QString& retryMessage() {
    static const QString text = QStringLiteral(
        "クリックでフォルダ選択してください。フォルダの選択を中止する場合はｷｬﾝｾﾙをクリックしてくだ"
        "さい。");
    return text;
}

}  // namespace

// The initialisers of m_run, m_undo and m_presets read the members m_services and m_settingsPath,
// because the arguments have been moved from by then. Those two members must therefore be declared
// ahead of the other three.
Form1::Form1(Form1Services services, QString settingsPath, QWidget* parent)
    : QMainWindow(parent),
      m_services(std::move(services)),
      m_settingsPath(std::move(settingsPath)),
      m_run(BatchServices{m_services.progress, m_services.messages, m_services.events,
                          m_services.files, m_services.journals, m_services.dateFormats}),
      m_undo(UndoServices{m_services.progress, m_services.messages, m_services.events,
                          m_services.files, m_services.journals}),
      m_presets(PresetStore::folderBeside(m_settingsPath)) {
    setWindowTitle(QCoreApplication::applicationName());
    setWindowIcon(programIcon());
    // CustomizeWindowHint drops the default title bar, so each wanted part is listed. There is no
    // maximise button, in keeping with the fixed client area.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The menus first: laying out applies the start-up values, options among them.
    buildMenus();
    layOutControls();
    nameControls();
    setUpTabOrder();
    connectHandlers();
    connectListFollowing();
    // A focused CommandButton takes Enter, so Enter in the newly opened window starts Create.
    Command1->setFocus(Qt::OtherFocusReason);
    // Last, with the handlers connected, so that the loaded values also set the enabled states of
    // the linked controls.
    Form_Load();
}

Form1::~Form1() = default;

// Works in passes: place the controls, fit the captions to the room beside them, set the start-up
// values, widen the option boxes, then fit the fonts. Each pass reads widths or texts that the
// ones before it have left, so their order matters.
void Form1::layOutControls() {
    auto* client = new QWidget(this);
    client->setFixedSize(fromTwips(6315), fromTwips(5400));
    setCentralWidget(client);
    // The client area is fixed; the outer size follows from the frame and the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Label1 = place(label(QStringLiteral("フォルダ指定"), client), twipsRect(60, 120, 1035, 195));
    txtPass = place(new LockedLineEdit(client), twipsRect(120, 360, 2295, 285));
    cmdFolder =
        place(new CommandButton(QStringLiteral("参照"), client), twipsRect(2400, 360, 555, 315));
    Label2 = place(label(QStringLiteral("保存先指定"), client), twipsRect(60, 720, 975, 195));
    txtPass2 = place(new LockedLineEdit(client), twipsRect(120, 960, 2295, 270));
    Command2 =
        place(new CommandButton(QStringLiteral("参照"), client), twipsRect(2400, 960, 555, 315));
    Label3 = place(label(QStringLiteral("挿入コメント"), client), twipsRect(3060, 120, 1035, 195));
    Text1 = place(new CommentBox(client), twipsRect(3000, 360, 3255, 3915));

    Frame1 =
        place(new QGroupBox(QStringLiteral("オプション"), client), twipsRect(60, 1320, 2895, 2955));
    Check1 = place(new ToggleCheckBox(QStringLiteral("先頭語句追記"), Frame1),
                   twipsRect(60, 240, 1395, 195));
    Text4 = place(new QLineEdit(Frame1), twipsRect(1560, 180, 1215, 270));
    Check2 = place(new ToggleCheckBox(QStringLiteral("メディア名追記"), Frame1),
                   twipsRect(60, 540, 1455, 195));
    Text2 = place(new QLineEdit(Frame1), twipsRect(1560, 480, 1215, 270));
    Check3 = place(new ToggleCheckBox(QStringLiteral("拡張子を付ける"), Frame1),
                   twipsRect(60, 840, 1515, 195));
    Check4 = place(new ToggleCheckBox(QStringLiteral("拡張子指定"), Frame1),
                   twipsRect(60, 1140, 1635, 195));
    Label5 = place(label(QStringLiteral("*."), Frame1), twipsRect(2100, 1140, 135, 195));
    Text3 = place(new QLineEdit(Frame1), twipsRect(2280, 1080, 495, 270));
    // The limit holds for setText too: an extension "abcdefg" from a settings file or a preset is
    // held as "abcde".
    Text3->setMaxLength(5);
    Check5 = place(new ToggleCheckBox(QStringLiteral("ファイルの日付を追記"), Frame1),
                   twipsRect(60, 1440, 2115, 195));
    Check6 = place(new ToggleCheckBox(QStringLiteral("ファイルサイズを追記"), Frame1),
                   twipsRect(60, 1740, 1935, 195));
    Check7 = place(new ToggleCheckBox(QStringLiteral("区切り文字を指定"), Frame1),
                   twipsRect(60, 2040, 1815, 195));
    Text5 = place(new QLineEdit(Frame1), twipsRect(2280, 1980, 495, 270));

    // A line from 0 to n covers n + 1 pixels, hence the added one. The height is one pixel as it
    // stands, not a twip value.
    Line1 = place(new QFrame(Frame1), QRect(0, fromTwips(2340), fromTwips(2880) + 1, 1));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    QPalette shadow = Line1->palette();
    // A plain frame draws its line in the WindowText colour, so that role is given the palette's
    // dark shade on this frame alone.
    shadow.setColor(QPalette::WindowText, shadow.color(QPalette::Dark));
    Line1->setPalette(shadow);

    Option1 = place(new OptionButton(QStringLiteral("ダミーファイル作成"), Frame1),
                    twipsRect(60, 2460, 2415, 195));
    Option2 =
        place(new OptionButton(QStringLiteral("リネーム"), Frame1), twipsRect(60, 2700, 2055, 195));
    OptionButton::pair(*Option1, *Option2);

    // Captions with nothing beside them may run to 4 pixels before the frame's width; the others
    // stop 2 pixels short of the box or label on their right.
    const int frameInside = Frame1->width() - 4;
    fitCaption(*Check1, Text4->x() - 2);
    fitCaption(*Check2, Text2->x() - 2);
    fitCaption(*Check3, frameInside);
    fitCaption(*Check4, Label5->x() - 2);
    fitCaption(*Check5, frameInside);
    fitCaption(*Check6, frameInside);
    fitCaption(*Check7, Text5->x() - 2);
    fitCaption(*Option1, frameInside);
    fitCaption(*Option2, frameInside);

    Frame2 = place(new QGroupBox(QStringLiteral("仕上がりイメージ"), client),
                   twipsRect(60, 4320, 6195, 555));
    // The frame's border runs through the middle of its title, as the layout assumes; the
    // default style starts it below the title, across the first row of controls.
    const QString frameLook = QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }");
    Frame1->setStyleSheet(frameLook);
    Frame2->setStyleSheet(frameLook);
    Label4 = place(label(QString(), Frame2), twipsRect(180, 240, 5895, 255));

    Command1 =
        place(new CommandButton(QStringLiteral("作成"), client), twipsRect(570, 4920, 1395, 435));
    Command4 = place(new CommandButton(QStringLiteral("クリア"), client),
                     twipsRect(2430, 4920, 1395, 435));
    Command3 =
        place(new CommandButton(QStringLiteral("終了"), client), twipsRect(4350, 4920, 1395, 435));
    // Before any handler is connected and before the fonts are fitted to the texts.
    apply(laidOutValues());

    // The option boxes take the free room on their right, as far in from the frame's edge as
    // the check boxes are from its left, so that five characters of an extension fit.
    const int optionBoxesRight = Frame1->width() - Check1->x();
    for (QLineEdit* box : {Text4, Text2, Text3, Text5})
        box->resize(optionBoxesRight - box->x(), box->height());
    // The extension box keeps its neighbours' font, so it also takes the room that Check4's
    // caption leaves, "*." moving along, for five wide characters to show unshrunk.
    Check4->resize(qMin(Check4->width(), Check4->sizeHint().width()), Check4->height());
    // Moves to the left only. Say Check4 now ends at 94, while "*." stands at 140 and is 12 wide,
    // and Text3 begins at 152: the label goes to 96 and the box to 108. The box's right edge stays
    // at optionBoxesRight, so it gains 44 pixels.
    Label5->move(qMin(Label5->x(), Check4->x() + Check4->width() + 2), Label5->y());
    const int text3Left = qMin(Text3->x(), Label5->x() + Label5->sizeHint().width());
    Text3->setGeometry(text3Left, Text3->y(), optionBoxesRight - text3Left, Text3->height());
    // Values are held whole: QLineEdit cuts them at 32,767 characters unless told otherwise.
    // The fonts are fitted last, as the frames' style sheets change the boxes' style.
    for (QLineEdit* box : {txtPass, txtPass2, Text4, Text2, Text5}) {
        box->setMaxLength(std::numeric_limits<int>::max());
        fitLineEditFont(*box);
    }
    // Kept out of the loop above, which would lift its limit of five characters.
    fitLineEditFont(*Text3);
}

// Creates the actions without connecting them. connectHandlers and connectListFollowing do that
// later, so a check mark set before then starts nothing.
void Form1::buildMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mnuOpen = mnuFile->addAction(QStringLiteral("作成元参照(&O)"));
    mnuSave = mnuFile->addAction(QStringLiteral("保存先参照(&S)"));
    mnuOpenDestination = mnuFile->addAction(QStringLiteral("保存先を開く(&B)"));
    mnusepa = mnuFile->addSeparator();
    mnuList = mnuFile->addAction(QStringLiteral("一覧で確認(&L)..."));
    mnuList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuMake = mnuFile->addAction(QStringLiteral("ダミー作成(&D)"));
    mnuPresets = mnuFile->addMenu(QStringLiteral("プリセット(&P)"));
    // Owned by the window: filling the menu afresh clears it of its preset items only.
    mnuPresetSave = new QAction(QStringLiteral("保存(&S)..."), this);
    mnuPresetDelete = new QAction(QStringLiteral("削除(&D)..."), this);
    mnusapa2 = mnuFile->addSeparator();
    mnuEnd = mnuFile->addAction(QStringLiteral("終了(&X)"));

    mnuEdit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    mnuCut = mnuEdit->addAction(QStringLiteral("切り取り(&T)"));
    mnuCopy = mnuEdit->addAction(QStringLiteral("コピー(&C)"));
    mnuPaste = mnuEdit->addAction(QStringLiteral("貼り付け(&P)"));
    mnusepa3 = mnuEdit->addSeparator();
    mnuUndo = mnuEdit->addAction(QStringLiteral("元に戻す(&U)"));
    mnuHistory = mnuEdit->addAction(QStringLiteral("履歴(&Y)..."));

    // Beyond the window's laid-out controls, each off until the user turns it on.
    mnuOptions = menuBar()->addMenu(QStringLiteral("オプション(&O)"));
    mnuSubfolders = mnuOptions->addAction(QStringLiteral("サブフォルダも含める(&S)"));
    mnuKeepExtension = mnuOptions->addAction(QStringLiteral("元の拡張子を残す(&K)"));
    mnuMediaFromLabel = mnuOptions->addAction(QStringLiteral("媒体名にボリューム名を使う(&V)"));
    mnuCommentFields = mnuOptions->addAction(QStringLiteral("コメントに差し込み項目を使う(&T)"));
    for (QAction* option : {mnuSubfolders, mnuKeepExtension, mnuMediaFromLabel, mnuCommentFields})
        option->setCheckable(true);

    mnuhelp = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuver = mnuhelp->addAction(QStringLiteral("バージョン情報(&V)"));
}

// Gives the listed controls, menus and actions their member names as object names, by which
// findChild and style sheets reach them. The table is kept by hand, so a new control needs its own
// entry.
void Form1::nameControls() {
    const std::pair<QObject*, QStringView> controls[] = {
        {Label1, u"Label1"},
        {txtPass, u"txtPass"},
        {cmdFolder, u"cmdFolder"},
        {Label2, u"Label2"},
        {txtPass2, u"txtPass2"},
        {Command2, u"Command2"},
        {Label3, u"Label3"},
        {Text1, u"Text1"},
        {Frame1, u"Frame1"},
        {Check1, u"Check1"},
        {Text4, u"Text4"},
        {Check2, u"Check2"},
        {Text2, u"Text2"},
        {Check3, u"Check3"},
        {Check4, u"Check4"},
        {Label5, u"Label5"},
        {Text3, u"Text3"},
        {Check5, u"Check5"},
        {Check6, u"Check6"},
        {Check7, u"Check7"},
        {Text5, u"Text5"},
        {Line1, u"Line1"},
        {Option1, u"Option1"},
        {Option2, u"Option2"},
        {Frame2, u"Frame2"},
        {Label4, u"Label4"},
        {Command1, u"Command1"},
        {Command4, u"Command4"},
        {Command3, u"Command3"},
        {mnuFile, u"mnuFile"},
        {mnuOpen, u"mnuOpen"},
        {mnuSave, u"mnuSave"},
        {mnuOpenDestination, u"mnuOpenDestination"},
        {mnusepa, u"mnusepa"},
        {mnuList, u"mnuList"},
        {mnuMake, u"mnuMake"},
        {mnuPresets, u"mnuPresets"},
        {mnuPresetSave, u"mnuPresetSave"},
        {mnuPresetDelete, u"mnuPresetDelete"},
        {mnusapa2, u"mnusapa2"},
        {mnuEnd, u"mnuEnd"},
        {mnuEdit, u"mnuEdit"},
        {mnuCut, u"mnuCut"},
        {mnuCopy, u"mnuCopy"},
        {mnuPaste, u"mnuPaste"},
        {mnusepa3, u"mnusepa3"},
        {mnuUndo, u"mnuUndo"},
        {mnuHistory, u"mnuHistory"},
        {mnuhelp, u"mnuhelp"},
        {mnuver, u"mnuver"},
        {mnuOptions, u"mnuOptions"},
        {mnuSubfolders, u"mnuSubfolders"},
        {mnuKeepExtension, u"mnuKeepExtension"},
        {mnuMediaFromLabel, u"mnuMediaFromLabel"},
        {mnuCommentFields, u"mnuCommentFields"},
    };
    for (const auto& [control, name] : controls) control->setObjectName(name.toString());
}

void Form1::setUpTabOrder() {
    QWidget* const order[] = {Command1, cmdFolder, txtPass, Command2, txtPass2, Command3, Text1,
                              Command4, Check2,    Text2,   Check4,   Text3,    Check1,   Text4,
                              Check5,   Check6,    Check3,  Check7,   Text5,    Option1,  Option2};
    // setTabOrder links one pair at a time, so the chain is built from the front: Command1 to
    // cmdFolder, then cmdFolder to txtPass, and so on to Option2.
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// A control that only changes the composed name is connected straight to RefreshPreview. One that
// also enables or clears others has a slot of its own, and that slot ends in RefreshPreview.
void Form1::connectHandlers() {
    connect(Check1, &QCheckBox::stateChanged, this, &Form1::Check1_Click);
    connect(Check2, &QCheckBox::stateChanged, this, &Form1::Check2_Click);
    connect(Check3, &QCheckBox::stateChanged, this, &Form1::Check3_Click);
    connect(Check4, &QCheckBox::stateChanged, this, &Form1::Check4_Click);
    connect(Check5, &QCheckBox::stateChanged, this, &Form1::RefreshPreview);
    connect(Check6, &QCheckBox::stateChanged, this, &Form1::RefreshPreview);
    connect(Check7, &QCheckBox::stateChanged, this, &Form1::Check7_Click);
    connect(Option1, &OptionButton::selected, this, &Form1::Option1_Click);
    connect(Option2, &OptionButton::selected, this, &Form1::Option2_Click);
    for (QLineEdit* naming : {Text2, Text3, Text4, Text5})
        connect(naming, &QLineEdit::textChanged, this, &Form1::RefreshPreview);
    Text5->installEventFilter(new SeparatorKeyFilter([this] { RefreshPreview(); }, Text5));

    connect(Command1, &QPushButton::clicked, this, &Form1::Create);
    connect(mnuMake, &QAction::triggered, this, &Form1::Create);
    connect(Command3, &QPushButton::clicked, this, &Form1::ExitButton);
    // Ends without saving the settings, whereas Command3 goes through ExitButton, which saves them
    // first.
    connect(mnuEnd, &QAction::triggered, this, &Form1::endAtOnce);
    connect(Command4, &QPushButton::clicked, this, &Form1::Clear);
    connect(cmdFolder, &QPushButton::clicked, this, &Form1::FileOpen);
    connect(mnuOpen, &QAction::triggered, this, &Form1::FileOpen);
    connect(Command2, &QPushButton::clicked, this, &Form1::FileSave);
    connect(mnuSave, &QAction::triggered, this, &Form1::FileSave);
    // Each filter belongs to its box, so nothing here has to delete it. A dropped folder arrives
    // through setText and so sets off the same textChanged handlers as a browsed one.
    for (QLineEdit* folder : {txtPass, txtPass2})
        new FolderDropFilter(*folder, [folder](const QString& path) { folder->setText(path); });
    connect(mnuOpenDestination, &QAction::triggered, this, &Form1::openDestination);
    connect(mnuCut, &QAction::triggered, this, &Form1::Cut);
    connect(mnuCopy, &QAction::triggered, this, &Form1::Copy);
    connect(mnuPaste, &QAction::triggered, this, &Form1::Paste);
    connect(mnuver, &QAction::triggered, this, &Form1::showAboutBox);
    connect(mnuUndo, &QAction::triggered, this, &Form1::UndoLast);
    connect(mnuHistory, &QAction::triggered, this, &Form1::showHistory);
    // Asked again whenever the menu opens, because a run in progress changes the answer, while
    // updateUndoCommands is called only once the run is over.
    connect(mnuEdit, &QMenu::aboutToShow, this, &Form1::updateUndoAvailability);
    connect(mnuList, &QAction::triggered, this, &Form1::showList);
    // The menu is filled at each opening, so it shows the presets as they are at that moment.
    connect(mnuPresets, &QMenu::aboutToShow, this, &Form1::fillPresetMenu);
    connect(mnuPresetSave, &QAction::triggered, this, &Form1::savePreset);
    connect(mnuPresetDelete, &QAction::triggered, this, &Form1::deletePreset);
}

// Sends the list the whole set of values after a change. Qt calls slots in the order of their
// connection, so this has to come after connectHandlers: when Check3 changes, its slot has already
// cleared Check4 by the time values() is read here.
void Form1::connectListFollowing() {
    for (QLineEdit* text : {txtPass, txtPass2, Text2, Text3, Text4, Text5})
        connect(text, &QLineEdit::textChanged, this, &Form1::forwardValuesToList);
    connect(Text1, &QPlainTextEdit::textChanged, this, &Form1::forwardValuesToList);
    for (ToggleCheckBox* check : {Check1, Check2, Check3, Check4, Check5, Check6, Check7})
        connect(check, &QCheckBox::stateChanged, this, &Form1::forwardValuesToList);
    for (OptionButton* option : {Option1, Option2})
        connect(option, &OptionButton::selected, this, &Form1::forwardValuesToList);
    // The volume's label, when it names the media, is the source's.
    connect(txtPass, &QLineEdit::textChanged, this, [this] {
        if (mnuMediaFromLabel->isChecked()) RefreshPreview();
    });
    for (QAction* option : {mnuSubfolders, mnuKeepExtension, mnuMediaFromLabel, mnuCommentFields}) {
        connect(option, &QAction::toggled, this, &Form1::RefreshPreview);
        connect(option, &QAction::toggled, this, &Form1::forwardValuesToList);
    }
}

void Form1::Form_Load() {
    LoadSettings();
    // values() reads back what the load has left in the controls, including what the links between
    // them changed, and the defaults are worked out from that.
    apply(withStartUpDefaults(values()));
    // stateChanged comes only with a change, so a check box that kept its state has not set its
    // text box. The four are therefore disabled here outright, and from now on the click handlers
    // decide.
    Text2->setEnabled(false);
    Text4->setEnabled(false);
    Text3->setEnabled(false);
    Text5->setEnabled(false);
    RefreshPreview();
    updateUndoCommands();
}

// Composes the sample name from the controls alone, with today's date. It is cheap to call after a
// change, since nothing is kept between calls and no control but Label4 is written.
void Form1::RefreshPreview() {
    const FormValues typed = values();
    // No value means that the typed media name stands. typed and current are kept apart because
    // the tip below needs the option and the label, while the name needs the merged media name.
    const std::optional<QString> label = mediaLabel(typed, m_services.files);
    const FormValues current = withMediaName(typed, label);
    const QString preview = PreviewText(nameOptions(current, selectedMode(current)),
                                        QDate::currentDate(), m_services.dateFormats);
    // Shortened in its middle, whole characters only, so that the extension stays in view.
    Label4->setText(
        Label4->fontMetrics().elidedText(preview, Qt::ElideMiddle, Label4->contentsRect().width()));
    // The tip starts with the whole name, since Label4 may show it with its middle cut out.
    QString tip = preview;
    // Says which media name the names take, where the menu asks for the volume's.
    if (typed.options.mediaFromLabel)
        tip += label ? QStringLiteral("\n媒体名: 作成元のボリューム名「%1」").arg(*label)
                     : QStringLiteral("\n媒体名: 作成元にボリューム名がないため、入力した媒体名");
    Label4->setToolTip(tip);
}

// A failure does not hold up the caller: once the message has been answered, ExitButton and
// closeEvent go on to end the program.
void Form1::SaveSettings() {
    if (saveWindowSettings(values(), m_settingsPath)) return;
    // Never silent: a file left root's by one sudo would otherwise lose every later change.
    m_services.messages.show(
        {QStringLiteral("設定を保存できませんでした。\n%1").arg(m_settingsPath), MessageButtons::Ok,
         MessageIcon::Warning, std::nullopt});
}

void Form1::LoadSettings() {
    // Taken before apply() changes anything, because both calls below need the form as it was
    // before the load.
    const FormValues kept = values();
    apply(withRefusedCheckStates(loadWindowSettings(m_settingsPath, kept), kept));
}

// --- The enable links and the mode rules -------------------------------------------------

void Form1::Check1_Click() {
    // Only state 1 enables the box; both 0 and the grayed state disable it. The typed text stays,
    // and values() still reports it.
    Text4->setEnabled(Check1->state() == 1);
    RefreshPreview();
}

void Form1::Check2_Click() {
    // Follows Check2 alone, even while mnuMediaFromLabel is checked, as the typed name is what is
    // used when the source has no volume name.
    Text2->setEnabled(Check2->state() == 1);
    RefreshPreview();
}

void Form1::Check3_Click() {
    // Check4 is cleared either way, so the choice of an extension starts afresh with each change
    // of Check3. If Check4 was 1, clearing it runs Check4_Click as well, which disables Text3.
    if (Check3->state() == 1) {
        Check4->setEnabled(true);
        Check4->setState(0);
    } else {
        Check4->setState(0);
        Check4->setEnabled(false);
    }
    RefreshPreview();
}

void Form1::Check4_Click() {
    Text3->setEnabled(Check4->state() == 1);
    RefreshPreview();
}

void Form1::Check7_Click() {
    Text5->setEnabled(Check7->state() == 1);
    RefreshPreview();
}

// Goes by Option2's state, not by Option1's own. While Option2 is selected the controls in
// setModeControlsEnabled are off; otherwise they come back, with Text3 following Check4.
void Form1::Option1_Click() {
    if (Option2->isSelected())
        setModeControlsEnabled(false, false);
    else
        // A grayed Check4 enables Text3 here, unlike in Check4's own link.
        setModeControlsEnabled(true, Check4->state() != 0);
    RefreshPreview();
}

// Text3 gets the same flag as the rest here, without the look at Check4 that Option1_Click takes.
void Form1::Option2_Click() {
    const bool enabled = !Option2->isSelected();
    setModeControlsEnabled(enabled, enabled);
    RefreshPreview();
}

// Text3 has a flag of its own because Check4 also has a say in it. Disabling leaves the contents
// alone, so the destination and the comment are still there when the mode is switched back.
void Form1::setModeControlsEnabled(bool enabled, bool text3Enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Check4, txtPass2, Text1, Check3, Command2, Label2, Label3})
        control->setEnabled(enabled);
    // These two are actions, not widgets, so they cannot go through the list above. Each does the
    // same work on txtPass2, which is disabled along with them.
    mnuSave->setEnabled(enabled);
    mnuOpenDestination->setEnabled(enabled);
    Text3->setEnabled(text3Enabled);
}

// --- Commands ------------------------------------------------------------------------------

void Form1::Create() {
    // The button and the menu item can both be triggered again while a run lets events through;
    // such a call is dropped.
    if (isRunning()) return;
    // The list has a run request of its own, which stays barred until the run is over.
    allowListRun(false);
    m_run.run(*this);
    // The program was ended during the run. closeEvent and ExitButton have saved by then, so
    // nothing more is saved or shown.
    if (m_ending) return;
    allowListRun(true);
    SaveSettings();
    updateUndoCommands();
    // The run may have changed the files that the list shows.
    refreshList();
}

void Form1::showList() {
    // Created on first use and connected only then, so that one request does not start
    // runListedPlan twice.
    if (!m_list) {
        m_list = new PlanWindow(m_services.dateFormats, m_services.urls, m_settingsPath, this);
        connect(m_list, &PlanWindow::runRequested, this, &Form1::runListedPlan);
    }
    // Set at each showing, because allowListRun reaches only a list that already exists: one first
    // opened during a run has missed the call that barred it.
    m_list->setRunAllowed(!isRunning());
    m_list->setValues(values());
    m_list->show();
    m_list->raise();
    m_list->activateWindow();
}

void Form1::forwardValuesToList() {
    if (m_list) m_list->setValues(values());
}

void Form1::runListedPlan() {
    // A request is dropped without a message while the list is still busy or has no plan, since
    // only a finished plan can be run.
    if (isRunning() || !m_list || m_list->isBusy() || !m_list->plan()) return;
    // Copies: during the run's yields the list may compose a new plan or be closed.
    const BatchPlan plan = *m_list->plan();
    const QList<ListedFile> listing = m_list->listing();
    const StubContent content = m_list->dummyContent();
    allowListRun(false);
    m_run.runPlan(plan, listing, content);
    if (m_ending) return;
    allowListRun(true);
    SaveSettings();
    updateUndoCommands();
    refreshList();
}

void Form1::allowListRun(bool allowed) {
    if (m_list) m_list->setRunAllowed(allowed);
}

void Form1::refreshList() {
    if (m_list) m_list->refresh();
}

void Form1::fillPresetMenu() {
    mnuPresets->clear();
    mnuPresets->addAction(mnuPresetSave);
    mnuPresets->addSeparator();
    // Read once, so that the items and the state of the delete action agree.
    const QStringList names = m_presets.names();
    for (const QString& name : names) {
        // A "&" of the name is shown, not taken for a mnemonic.
        QAction* item = mnuPresets->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
        // Captures the name itself, not the item's text: a preset "A&B" has the text "A&&B" but
        // must be loaded as "A&B".
        connect(item, &QAction::triggered, this, [this, name] { loadPreset(name); });
    }
    mnuPresets->addSeparator();
    mnuPresets->addAction(mnuPresetDelete);
    mnuPresetDelete->setEnabled(!names.isEmpty());
}

void Form1::savePreset() {
    // Offers the preset last saved or loaded, so that saving to it again needs no typing.
    QString name = m_presetName;
    for (;;) {
        const std::optional<QString> typed = m_services.prompts.askText(
            QStringLiteral("プリセットの保存"), QStringLiteral("プリセットの名前:"), name);
        if (!typed) return;
        // Kept for the next turn of the loop, so that a refused name comes back to be corrected.
        name = *typed;
        const std::optional<QString> problem = PresetStore::nameProblem(name);
        if (!problem) break;
        m_services.messages.show(
            {*problem, MessageButtons::Ok, MessageIcon::Warning, std::nullopt});
    }
    // The question comes only when the name is taken, and any answer but Yes leaves the stored
    // preset as it is.
    if (m_presets.contains(name) &&
        m_services.messages.show(
            {QStringLiteral("プリセット「%1」はもうあります。上書きしますか？").arg(name),
             MessageButtons::YesNo, MessageIcon::Question, std::nullopt}) != MessageAnswer::Yes)
        return;
    if (!m_presets.save(name, values())) {
        // Both texts go into one arg() call. With two calls in a row, a "%2" within the name would
        // be filled with the path as well.
        m_services.messages.show({QStringLiteral("プリセット「%1」を保存できませんでした。\n%2")
                                      .arg(name, m_presets.pathOf(name)),
                                  MessageButtons::Ok, MessageIcon::Warning, std::nullopt});
        return;
    }
    // Reached only after a successful save, so a name that could not be saved is not offered the
    // next time.
    m_presetName = name;
}

void Form1::loadPreset(const QString& name) {
    // An unreadable preset gives no value, and the form is then left as it was, since nothing has
    // been applied yet.
    const std::optional<FormValues> loaded = m_presets.load(name, values());
    if (!loaded) {
        m_services.messages.show(
            {QStringLiteral("プリセット「%1」を読めません。\n%2").arg(name, m_presets.pathOf(name)),
             MessageButtons::Ok, MessageIcon::Warning, std::nullopt});
        return;
    }
    // Each control that changes here sends the list a set of values that is only partly loaded;
    // the call below leaves it with the complete one.
    apply(*loaded);
    // The excluded folders have no control whose change would tell the list.
    forwardValuesToList();
    m_presetName = name;
}

void Form1::deletePreset() {
    const QStringList names = m_presets.names();
    // The delete action was enabled by the names read when the menu opened. They are read anew
    // here, so the list may be empty by now.
    if (names.isEmpty()) return;
    const std::optional<QString> name = m_services.prompts.askChoice(
        QStringLiteral("プリセットの削除"), QStringLiteral("削除するプリセット:"), names);
    if (!name) return;
    if (m_services.messages.show({QStringLiteral("プリセット「%1」を削除しますか？").arg(*name),
                                  MessageButtons::YesNo, MessageIcon::Question, std::nullopt}) !=
        MessageAnswer::Yes)
        return;
    // A value is the reason for a failure; none means that the preset is gone. m_presetName is not
    // touched, so savePreset may still offer the deleted name.
    if (const std::optional<QString> reason = m_presets.remove(*name))
        m_services.messages.show(
            {QStringLiteral("プリセット「%1」を削除できませんでした（%2）。").arg(*name, *reason),
             MessageButtons::Ok, MessageIcon::Warning, std::nullopt});
}

void Form1::UndoLast() {
    if (isRunning()) return;
    // With no run to undo nothing happens, not even a message.
    if (const std::optional<JournalRun> last = m_services.journals.newestUndoable())
        askAndUndo({*last});
}

// An id for which the journals give no summary is skipped. The others keep the order of ids, which
// is also the order in which they are undone.
void Form1::undoChosenRuns(const QStringList& ids) {
    if (isRunning()) return;
    QList<JournalRun> runs;
    for (const QString& id : ids)
        if (std::optional<JournalRun> run = m_services.journals.summary(id)) runs.append(*run);
    if (!runs.isEmpty()) askAndUndo(runs);
}

// Asks one question for all the runs together, then undoes them one after another.
void Form1::askAndUndo(const QList<JournalRun>& runs) {
    const MessageAnswer answer =
        m_services.messages.show({UndoRun::question(runs), MessageButtons::YesNo,
                                  MessageIcon::Question, QStringLiteral("元に戻す")});
    if (answer != MessageAnswer::Yes) return;
    allowListRun(false);
    // Goes on to the next run unless this one was stopped or the program is ending. If the second
    // of three is stopped, the third is not touched.
    for (const JournalRun& run : runs)
        if (m_undo.run(run.id) == RunOutcome::Stopped || m_ending) break;
    if (m_ending) return;
    allowListRun(true);
    // The settings are not saved here as they are after Create, because an undo is given only the
    // run's id and takes nothing from the form.
    updateUndoCommands();
    refreshList();
}

void Form1::showHistory() {
    if (!m_history) {
        m_history = new HistoryWindow(this);
        // A tool window stays above its parent. The flag is set before the first show, as changing
        // it hides a window that is already visible.
        m_history->setWindowFlag(Qt::Tool);
        connect(m_history, &HistoryWindow::undoRequested, this, &Form1::undoChosenRuns);
        connect(m_history, &HistoryWindow::runChosen, this, [this](const QString& id) {
            // The files are read only for the run that is chosen, and at most kShownFiles steps of
            // it, so a long run does not have to be loaded whole.
            const std::optional<JournalRun> run =
                m_services.journals.withFirstSteps(id, HistoryWindow::kShownFiles);
            if (run) m_history->showFiles(*run);
        });
    }
    // Fills the window before it is shown, a newly created one included.
    updateUndoCommands();
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

void Form1::updateUndoCommands() {
    // The runs are read only for an existing history window. Where just the start or end of a run
    // matters, updateUndoAvailability alone is enough and spares this reading.
    if (m_history) m_history->showRuns(m_services.journals.runs());
    updateUndoAvailability();
}

void Form1::updateUndoAvailability() {
    const bool idle = !isRunning();
    // idle comes first, so the journals are not searched while a run is working.
    mnuUndo->setEnabled(idle && m_services.journals.newestUndoable().has_value());
    if (m_history) m_history->setUndoAllowed(idle);
}

// Puts the controls back to their cleared state one by one, each change running its handlers. The
// menu's options and m_excludedFolders are left as they are, and the settings file does not change
// until the next save.
void Form1::Clear() {
    txtPass->setText(QString());
    txtPass2->setText(QString());
    Text1->setText(QString());
    Text2->setText(QString());
    Text3->setText(QStringLiteral("txt"));
    Text4->setText(QString());
    Text5->setText(QStringLiteral("_"));
    Check1->setState(0);
    Check2->setState(0);
    // A change to 1 enables Check4 and clears it through Check3_Click, so Check4 is usable again
    // after this.
    Check3->setState(1);
    Check4->setState(0);
    Check5->setState(0);
    Check6->setState(0);
    Check7->setState(0);
    Option1->setSelected(true);
    Option2->setSelected(false);
}

// Has to save before endAtOnce, which saves nothing itself and sets m_ending, after which
// closeEvent skips its save too.
void Form1::ExitButton() {
    SaveSettings();
    endAtOnce();
}

void Form1::endAtOnce() {
    // Set before the runs are abandoned, so that Create, runListedPlan or askAndUndo finds it set
    // when control comes back from the run.
    m_ending = true;
    // Both are told, without asking which of them is at work.
    m_run.abandon();
    m_undo.abandon();
    m_services.endProgram();
}

void Form1::closeEvent(QCloseEvent* event) {
    // A close that follows endAtOnce, or a second close, is merely accepted, so the settings are
    // not written again.
    if (!m_ending) {
        SaveSettings();
        m_ending = true;
        m_run.abandon();
        m_undo.abandon();
    }
    event->accept();
}

// Works on Text1 whichever control has the focus, as do Copy and Paste. The text must reach the
// clipboard before the selection is replaced with nothing.
void Form1::Cut() {
    m_services.clipboard.setText(Text1->selectedText());
    Text1->replaceSelection(QString());
}

void Form1::Copy() {
    m_services.clipboard.setText(Text1->selectedText());
}

void Form1::Paste() {
    // With nothing selected this inserts at the caret.
    Text1->replaceSelection(m_services.clipboard.text());
}

void Form1::showAboutBox() {
    frmAbout::showSingle(m_aboutBox, programIcon(), m_services.urls);
}

// --- Folder selection ----------------------------------------------------------------------

void Form1::FileOpen() {
    browseInto(txtPass);
}

void Form1::FileSave() {
    browseInto(txtPass2);
}

void Form1::browseInto(QLineEdit* field) {
    QString path;
    // Ends with a cancel or with a path. A confirmed choice without a path brings the retry
    // message, where OK opens the browser again and any other answer gives up.
    for (;;) {
        // At the folder the box names, where the user most likely goes on from.
        const FolderChoice choice = m_services.folders.browseForFolder(
            QStringLiteral("フォルダを選択してください。"), field->text());
        path = choice.path;
        if (!choice.confirmed || !path.isEmpty()) break;
        const MessageAnswer answer = m_services.messages.show(
            {retryMessage(), MessageButtons::OkCancel, MessageIcon::Information,
             QCoreApplication::applicationName()});
        if (answer != MessageAnswer::Ok) break;
    }
    // An empty path leaves the box as it was. Otherwise setText sets off the handlers that update
    // the list.
    if (!path.isEmpty()) field->setText(path);
}

void Form1::openDestination() {
    const QString folder = txtPass2->text();
    if (folder.isEmpty()) {
        m_services.messages.show({QStringLiteral("保存先フォルダを指定してください"),
                                  MessageButtons::Ok, MessageIcon::None, std::nullopt});
        return;
    }
    // Tested at the moment of opening, because the box keeps its text when the folder is moved or
    // deleted. A file of that name is refused as well.
    if (!QFileInfo(folder).isDir()) {
        m_services.messages.show(
            {QStringLiteral("保存先フォルダが見つかりません。\n%1").arg(folder), MessageButtons::Ok,
             MessageIcon::Warning, std::nullopt});
        return;
    }
    // Full encoding keeps special characters part of the path: "/a b#1" is passed on as
    // "/a%20b%231", where a bare "#" would begin a fragment.
    m_services.urls.open(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
}

// --- What the run and the settings store read ----------------------------------------------

FormValues Form1::values() const {
    // Reads the controls whether they are enabled or not. A value added here needs its line in
    // apply() too, or loading would drop it without notice.
    FormValues values;
    values.sourceFolder = txtPass->text();
    values.destinationFolder = txtPass2->text();
    values.head = Text4->text();
    values.media = Text2->text();
    values.extension = Text3->text();
    values.separator = Text5->text();
    values.comment = Text1->text();
    values.addHead = Check1->state();
    values.addMedia = Check2->state();
    values.addExtension = Check3->state();
    values.specifyExtension = Check4->state();
    values.addDate = Check5->state();
    values.addSize = Check6->state();
    values.editSeparator = Check7->state();
    values.dummyMode = Option1->isSelected();
    values.renameMode = Option2->isSelected();
    values.options.includeSubfolders = mnuSubfolders->isChecked();
    // No control holds these. They are carried over from the last apply(), so that saving the form
    // does not lose them.
    values.options.excludedFolders = m_excludedFolders;
    values.options.keepExtension = mnuKeepExtension->isChecked();
    values.options.mediaFromLabel = mnuMediaFromLabel->isChecked();
    values.options.commentFields = mnuCommentFields->isChecked();
    return values;
}

// Sets the controls one after another, and a connected handler runs after each change, so it may
// see new values next to old ones until the last line is done.
void Form1::apply(const FormValues& values) {
    txtPass->setText(values.sourceFolder);
    txtPass2->setText(values.destinationFolder);
    Text4->setText(values.head);
    Text2->setText(values.media);
    Text3->setText(values.extension);
    Text5->setText(values.separator);
    Text1->setText(values.comment);
    Option1->setSelected(values.dummyMode);
    Option2->setSelected(values.renameMode);
    Check1->setState(values.addHead);
    Check2->setState(values.addMedia);
    Check3->setState(values.addExtension);
    // Must follow Check3, whose handler clears Check4. Going from 0 and 0 to 1 and 1, Check3
    // enables Check4 and sets it to 0, then this line makes it 1 and Text3 is enabled. In the
    // reverse order the loaded 1 would be cleared again.
    Check4->setState(values.specifyExtension);
    Check5->setState(values.addDate);
    Check6->setState(values.addSize);
    Check7->setState(values.editSeparator);
    mnuSubfolders->setChecked(values.options.includeSubfolders);
    m_excludedFolders = values.options.excludedFolders;
    mnuKeepExtension->setChecked(values.options.keepExtension);
    mnuMediaFromLabel->setChecked(values.options.mediaFromLabel);
    mnuCommentFields->setChecked(values.options.commentFields);
}
