/*
 * Looks up the controls of a main window once, while the object is built, and keeps plain pointers
 * to them that tests can read and drive. The constructor binds the window, then the default
 * initializers run from top to bottom, each calling find() with a type and an object name. After
 * construction the pointers are fixed and not one of them is null. They own nothing, so the window
 * must outlive this object, and a control that is deleted later leaves its pointer dangling.
 */
#pragma once

#include "app/CommandButton.h"
#include "app/CommentBox.h"
#include "app/Form1.h"
#include "toolkit/OptionButton.h"
#include "toolkit/ToggleCheckBox.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QtGlobal>

// The main window's controls and menu items, found by their object names as a user's tools
// find them, under the same names. A control that is missing ends the test program at once.
class Form1Controls {
public:
    // Has an empty body because the work happens in the member initializers. The window must
    // already hold its controls and their object names, since nothing is looked up again later.
    explicit Form1Controls(const Form1& window) : m_window(window) {}

private:
    template <typename Control>
    Control* find(const char* name) const {
        // The search goes through children at every depth, so a control moved into another group
        // box is still found. It returns a pointer to a non-const control although the window is
        // const, which lets tests click and type through a const Form1.
        auto* found = m_window.findChild<Control*>(QString::fromLatin1(name));
        // Type and name must both match: a QLabel named txtPass would end here too, when a
        // QLineEdit is asked for. Stopping here spares each test a null check.
        if (found == nullptr) qFatal("The main window has no control named %s", name);
        return found;
    }

    // Must stay above the pointers. Members are initialised in the order they are declared, and
    // find() reads this reference; placed below Label1, it would be used before it was bound.
    const Form1& m_window;

public:
    // The compiler does not check the quoted names, so a control renamed in the window is noticed
    // only when a test builds this object.
    QLabel* const Label1 = find<QLabel>("Label1");
    QLineEdit* const txtPass = find<QLineEdit>("txtPass");
    CommandButton* const cmdFolder = find<CommandButton>("cmdFolder");
    QLabel* const Label2 = find<QLabel>("Label2");
    QLineEdit* const txtPass2 = find<QLineEdit>("txtPass2");
    CommandButton* const Command2 = find<CommandButton>("Command2");
    QLabel* const Label3 = find<QLabel>("Label3");
    CommentBox* const Text1 = find<CommentBox>("Text1");
    QGroupBox* const Frame1 = find<QGroupBox>("Frame1");
    ToggleCheckBox* const Check1 = find<ToggleCheckBox>("Check1");
    QLineEdit* const Text4 = find<QLineEdit>("Text4");
    ToggleCheckBox* const Check2 = find<ToggleCheckBox>("Check2");
    QLineEdit* const Text2 = find<QLineEdit>("Text2");
    ToggleCheckBox* const Check3 = find<ToggleCheckBox>("Check3");
    ToggleCheckBox* const Check4 = find<ToggleCheckBox>("Check4");
    QLabel* const Label5 = find<QLabel>("Label5");
    QLineEdit* const Text3 = find<QLineEdit>("Text3");
    ToggleCheckBox* const Check5 = find<ToggleCheckBox>("Check5");
    ToggleCheckBox* const Check6 = find<ToggleCheckBox>("Check6");
    ToggleCheckBox* const Check7 = find<ToggleCheckBox>("Check7");
    QLineEdit* const Text5 = find<QLineEdit>("Text5");
    QFrame* const Line1 = find<QFrame>("Line1");
    OptionButton* const Option1 = find<OptionButton>("Option1");
    OptionButton* const Option2 = find<OptionButton>("Option2");
    QGroupBox* const Frame2 = find<QGroupBox>("Frame2");
    QLabel* const Label4 = find<QLabel>("Label4");
    CommandButton* const Command1 = find<CommandButton>("Command1");
    CommandButton* const Command4 = find<CommandButton>("Command4");
    CommandButton* const Command3 = find<CommandButton>("Command3");
    // Menus are asked for as QMenu and their entries as QAction, so mnuFile gives the menu itself,
    // not the action that opens it.
    QMenu* const mnuFile = find<QMenu>("mnuFile");
    QAction* const mnuOpen = find<QAction>("mnuOpen");
    QAction* const mnuSave = find<QAction>("mnuSave");
    QAction* const mnuOpenDestination = find<QAction>("mnuOpenDestination");
    QAction* const mnusepa = find<QAction>("mnusepa");
    QAction* const mnuList = find<QAction>("mnuList");
    QAction* const mnuMake = find<QAction>("mnuMake");
    QMenu* const mnuPresets = find<QMenu>("mnuPresets");
    QAction* const mnuPresetSave = find<QAction>("mnuPresetSave");
    QAction* const mnuPresetDelete = find<QAction>("mnuPresetDelete");
    QAction* const mnusapa2 = find<QAction>("mnusapa2");
    QAction* const mnuEnd = find<QAction>("mnuEnd");
    QMenu* const mnuEdit = find<QMenu>("mnuEdit");
    QAction* const mnuCut = find<QAction>("mnuCut");
    QAction* const mnuCopy = find<QAction>("mnuCopy");
    QAction* const mnuPaste = find<QAction>("mnuPaste");
    QAction* const mnusepa3 = find<QAction>("mnusepa3");
    QAction* const mnuUndo = find<QAction>("mnuUndo");
    QAction* const mnuHistory = find<QAction>("mnuHistory");
    QMenu* const mnuOptions = find<QMenu>("mnuOptions");
    QAction* const mnuSubfolders = find<QAction>("mnuSubfolders");
    QAction* const mnuKeepExtension = find<QAction>("mnuKeepExtension");
    QAction* const mnuMediaFromLabel = find<QAction>("mnuMediaFromLabel");
    QAction* const mnuCommentFields = find<QAction>("mnuCommentFields");
    QMenu* const mnuhelp = find<QMenu>("mnuhelp");
    QAction* const mnuver = find<QAction>("mnuver");
};
