/*
 * Builds the About dialog: the program's name in a larger bold font, its version and a one-line
 * description in a centred column, with an OK button that accepts the dialog.
 */
#include "app/form_version.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FormVersion::FormVersion(QWidget* owner) : QDialog(owner) {
    setWindowTitle(tr("バージョン情報"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel("ruvel", this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(tr("バージョン %1").arg(RUVEL_VERSION), this);
    version->setAlignment(Qt::AlignCenter);
    auto* blurb = new QLabel(tr("集中線・平行線描画ツール"), this);
    blurb->setAlignment(Qt::AlignCenter);
    CmdOK = new QPushButton("OK", this);
    // As the default button, OK is pressed by Enter.
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(blurb);
    layout->addWidget(CmdOK, 0, Qt::AlignCenter);
}

// Centred over the window that opened it.
void FormVersion::showEvent(QShowEvent* event) {
    // The base class runs first; the position then splits the spare space evenly, e.g. an owner
    // 800 wide at x 100 and a dialog 300 wide give x = 100 + 250 = 350.
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget()) {
        const QRect outer = owner->frameGeometry();
        const QRect own = frameGeometry();
        move(outer.left() + (outer.width() - own.width()) / 2,
             outer.top() + (outer.height() - own.height()) / 2);
    }
}
