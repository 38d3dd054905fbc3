// The effect window: the list of effects (app/effect_list.h), and the
// selected effect's shape. A slider
// and a number box for each of its numbers (those of its kind), its kind,
// colour, seed and clip, and the presets: applied to the effect, kept from
// it, deleted, imported and exported. A slider being dragged re-renders the
// effect live; each finished change (a slider released, a number entered,
// a choice made, a preset applied) is one step of the document's history.
// Without a selected effect its controls are disabled.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/effect.h"
#include "io/presets.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class Dialogs;
class EffectList;
class EffectTarget;

class FormEffect : public QWidget {
    Q_OBJECT
public:
    FormEffect(EffectTarget& target, Dialogs& dialogs, QWidget* parent = nullptr);

    // The presets the window offers (the program's own folders unless set).
    void setPresetLibrary(const ruvel::io::PresetLibrary& library);
    // The menu item's caption that shows and hides this window.
    static QString menuCaption();

    // One number's controls.
    struct FieldRow {
        const ruvel::EffectNumberField* field = nullptr;
        QLabel* label = nullptr;
        QSlider* slider = nullptr;
        QLineEdit* box = nullptr;
    };
    // The row of the number named as in EffectNumberFields(), or null.
    const FieldRow* row(const char* fieldName) const;

    EffectList* effectList = nullptr;  // every effect: name, shown, order, lock
    QWidget* effectArea = nullptr;     // everything that needs a selected effect
    QComboBox* kindBox = nullptr;
    QComboBox* colourBox = nullptr;
    std::vector<FieldRow> rows;
    QLineEdit* seedBox = nullptr;
    QPushButton* newSeedButton = nullptr;
    QRadioButton* clipNone = nullptr;
    QRadioButton* clipRectangle = nullptr;
    QRadioButton* clipPanel = nullptr;
    QRadioButton* clipPolygon = nullptr;  // corners clicked on the picture
    QListWidget* presetList = nullptr;
    QPushButton* applyPresetButton = nullptr;
    QPushButton* deletePresetButton = nullptr;
    QPushButton* importPresetButton = nullptr;
    QPushButton* exportPresetButton = nullptr;
    QLineEdit* presetNameBox = nullptr;
    QPushButton* savePresetButton = nullptr;
    QLabel* message = nullptr;  // what went wrong with the last entry

    // The presets as listed, row for row.
    const QList<ruvel::io::PresetEntry>& presets() const { return presets_; }

public slots:
    // Shows the selected effect (or disables the controls when there is none).
    void showSelectedEffect();
    // Lists the presets again, keeping the chosen one.
    void refreshPresets();

    void applyPreset();
    void savePreset();
    void deletePreset();
    void importPreset();
    void exportPreset();

protected:
    // Shown again: presets added or removed meanwhile (by hand, by another
    // run) appear as they are now.
    void showEvent(QShowEvent* event) override;

private:
    void buildParameters(QWidget* area);
    QGroupBox* buildPresets();
    std::optional<ruvel::Effect> stored() const;
    // A finished change: one step, unless it changes nothing.
    void commit(const ruvel::Effect& e);
    void sliderMoved(FieldRow& r, int position);
    void sliderReleased(FieldRow& r);
    void boxEntered(FieldRow& r);
    void seedEntered();
    void clipChosen(int which);
    void showRange(const ruvel::EffectNumberField& field);
    void updatePresetButtons();
    const ruvel::io::PresetEntry* chosenPreset() const;
    // Whether a user preset of `name` exists and may be replaced.
    bool mayReplace(const QString& name);

    EffectTarget& target_;
    Dialogs& dialogs_;
    ruvel::io::PresetLibrary library_;
    QList<ruvel::io::PresetEntry> presets_;
    QButtonGroup* clipGroup_ = nullptr;
    bool filling_ = false;       // the controls are being set from the effect
    bool troubleShown_ = false;  // the message says why the effect shows nothing
    bool previewing_ = false;    // a preview is on the picture
    bool sliderMoved_ = false;   // the slider held down has moved
};
