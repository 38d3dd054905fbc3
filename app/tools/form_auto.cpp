/*
 * Builds the automatic drawing tool window with two buttons placed in twips divided by 15; the
 * delete-all button forwards its click to the editor's take-back-all command.
 */
#include "tools/form_auto.h"

#include <QPushButton>

#include "tools/editor_commands.h"

FormAuto::FormAuto(EditorCommands& editor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint), editor_(editor) {
    setWindowTitle("ruvel自動描画パラメータ");
    // 4875 x 3330 twips give a 325 x 222 pixel window.
    resize(4875 / 15, 3330 / 15);

    CmdAutoDraw = new QPushButton("集中線描画", this);
    CmdAutoDraw->setGeometry(120 / 15, 2160 / 15, 1095 / 15, 375 / 15);
    CmdAutoDeleteAll = new QPushButton("集中線全削除", this);
    CmdAutoDeleteAll->setGeometry(1320 / 15, 2160 / 15, 1455 / 15, 375 / 15);
    connect(CmdAutoDeleteAll, &QPushButton::clicked, this, [this] { editor_.CmdBackAll_Click(); });
}
