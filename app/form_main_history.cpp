// Undo and redo of the last action, whichever kind it was. Their keys sit on
// the window rather than in the Edit menu, whose take back and restore
// items keep their own keys (Ctrl+B, Ctrl+F).
#include <QAction>
#include <QKeySequence>

#include "app/form_main.h"

void FormMain::buildHistoryKeys() {
    CmdUndo = new QAction(this);
    CmdUndo->setShortcut(QKeySequence("Ctrl+Z"));
    connect(CmdUndo, &QAction::triggered, this, &FormMain::undoLastAction);
    addAction(CmdUndo);
    CmdRedo = new QAction(this);
    CmdRedo->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    connect(CmdRedo, &QAction::triggered, this, &FormMain::redoLastAction);
    addAction(CmdRedo);
}

void FormMain::undoLastAction() {
    document_->undo();
}

void FormMain::redoLastAction() {
    document_->redo();
}
