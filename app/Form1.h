#pragma once

#include "app/Form1Services.h"
#include "journal/UndoRun.h"
#include "naming/BatchRun.h"
#include "naming/BatchWindow.h"
#include "settings/PresetStore.h"

#include <QMainWindow>
#include <QPointer>

class CommandButton;
class CommentBox;
class OptionButton;
class ToggleCheckBox;
class HistoryWindow;
class PlanWindow;
class frmAbout;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

// The main window. Its controls hold all of the program's state; the run, the preview
// and the settings store read them afresh, as FormValues, whenever they need a value. Every handler
// is tied to a signal that also fires on assignment, so setting a control runs its handler at once,
// nested, as the rest of the program expects.
class Form1 : public QMainWindow, public BatchWindow {
    Q_OBJECT

public:
    // Lays the window out, then runs its load handler: the settings from settingsPath,
    // the forced defaults and the preview.
    Form1(Form1Services services, QString settingsPath, QWidget* parent = nullptr);
    ~Form1() override;

    void FileOpen();
    void FileSave();
    void RefreshPreview();
    void SaveSettings();
    void LoadSettings();
    bool isRunning() const { return m_run.isRunning() || m_undo.isRunning(); }

    // The values of the seven texts, seven check boxes and two mode buttons.
    FormValues values() const override;
    // Assigns the texts, then the mode buttons, then the check boxes, each running its
    // handlers as it arrives. A check-box state outside 0 to 2 leaves its box as it is.
    void apply(const FormValues& values);

protected:
    // The unload handler: saves, stops a run in progress after its current file, closes.
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls and menu items under their designer names, which are also their object
    // names.
    QLabel* Label1;
    QLineEdit* txtPass;
    CommandButton* cmdFolder;
    QLabel* Label2;
    QLineEdit* txtPass2;
    CommandButton* Command2;
    QLabel* Label3;
    CommentBox* Text1;
    QGroupBox* Frame1;
    ToggleCheckBox* Check1;
    QLineEdit* Text4;
    ToggleCheckBox* Check2;
    QLineEdit* Text2;
    ToggleCheckBox* Check3;
    ToggleCheckBox* Check4;
    QLabel* Label5;
    QLineEdit* Text3;
    ToggleCheckBox* Check5;
    ToggleCheckBox* Check6;
    ToggleCheckBox* Check7;
    QLineEdit* Text5;
    QFrame* Line1;
    OptionButton* Option1;
    OptionButton* Option2;
    QGroupBox* Frame2;
    QLabel* Label4;
    CommandButton* Command1;
    CommandButton* Command4;
    CommandButton* Command3;

    QMenu* mnuFile;
    QAction* mnuOpen;
    QAction* mnuSave;
    QAction* mnuOpenDestination;
    QAction* mnusepa;
    QAction* mnuList;
    QAction* mnuMake;
    QMenu* mnuPresets;
    QAction* mnuPresetSave;
    QAction* mnuPresetDelete;
    QAction* mnusapa2;
    QAction* mnuEnd;
    QMenu* mnuEdit;
    QAction* mnuCut;
    QAction* mnuCopy;
    QAction* mnuPaste;
    QAction* mnusepa3;
    QAction* mnuUndo;
    QAction* mnuHistory;
    QMenu* mnuOptions;
    QAction* mnuSubfolders;
    QAction* mnuKeepExtension;
    QAction* mnuMediaFromLabel;
    QAction* mnuCommentFields;
    QMenu* mnuhelp;
    QAction* mnuver;

    void layOutControls();
    void buildMenus();
    // Gives every control and menu item its designer name as its object name.
    void nameControls();
    void setUpTabOrder();
    void connectHandlers();
    // Every change of a value reaches the list window, beside the handlers of the controls.
    void connectListFollowing();
    void Form_Load();

    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Check7_Click();
    void Option1_Click();
    void Option2_Click();
    // The nine controls that the mode enables and disables; Text3 has a rule of its own.
    void setModeControlsEnabled(bool enabled, bool text3Enabled);

    void Create();
    void Clear();
    void ExitButton();
    void endAtOnce();
    void Cut();
    void Copy();
    void Paste();
    void browseInto(QLineEdit* field);
    // Shows the destination folder in the desktop's file manager.
    void openDestination();
    void showAboutBox();
    void UndoLast();
    void showHistory();
    // The history's chosen runs, newest first, after the same question as 元に戻す.
    void undoChosenRuns(const QStringList& ids);
    // Asks whether to undo runs, then undoes them in the order given; stops when one is
    // cancelled or the program ends.
    void askAndUndo(const QList<JournalRun>& runs);
    // After the runs have changed: the history's list afresh, and the undo commands.
    void updateUndoCommands();
    // Whether 元に戻す and the history's undo can be used now, leaving the history's list and
    // its selection as they are: opening the 編集 menu asks this.
    void updateUndoAvailability();
    // Opens the list window, or raises it.
    void showList();
    void forwardValuesToList();
    // Runs the plan that the list window shows, as it shows it.
    void runListedPlan();
    // The list's 実行 waits while a run or an undo goes on.
    void allowListRun(bool allowed);
    void refreshList();
    // The preset menu afresh from the presets' folder, each time it opens: 保存, one item per
    // preset, 削除.
    void fillPresetMenu();
    // Asks for a name until it can be one (or the user cancels), asks before replacing what
    // stands at it, and saves the window's values under it.
    void savePreset();
    // Takes the preset's values as the settings file's are taken, each running its handlers.
    void loadPreset(const QString& name);
    void deletePreset();

    Form1Services m_services;
    QString m_settingsPath;
    BatchRun m_run;
    UndoRun m_undo;
    // The folder names a walk leaves out: kept as the settings file gives them, edited there.
    QStringList m_excludedFolders = defaultExcludedFolders();
    QPointer<frmAbout> m_aboutBox;
    QPointer<HistoryWindow> m_history;
    QPointer<PlanWindow> m_list;
    PresetStore m_presets;
    QString m_presetName;  // the preset last saved or loaded, offered as the name to save under
    // Set once the program is ending or the window has closed: nothing is saved after.
    bool m_ending = false;
};
