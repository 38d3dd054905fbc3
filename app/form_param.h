// The line parameter window: owns the line parameters that every stroke
// reads, the frame option read by the save command, and the controls that
// set them. Each slider, its text box and its member are kept in step by the
// window's handlers, which are the only writers of the members. Setting a
// control's value from code runs the same handler as the user's action (the
// parameter file relies on it): sliders through valueChanged, options and
// check boxes through toggled.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "core/param_values.h"
#include "core/parameters.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class EditorCommands;
class KneeDiagram;

class FormParam : public QWidget {
    Q_OBJECT
public:
    // Creates the controls with their initial values; calls nothing on the
    // editor (the main window is still loading).
    FormParam(EditorCommands& editor, QWidget* parent = nullptr);

    const ruvel::LineParams& params() const { return params_; }

    // The line kind the eraser box returns to when it is cleared.
    int16_t eraserReturnMode() const { return savedConcentMode; }
    // Puts back parameters a document kept (tool_params_restore.cpp): the
    // controls show them and the members hold them exactly, typed values
    // beyond a slider's range included.
    void restoreParams(const ruvel::LineParams& p, int16_t eraserReturnMode, int border);

    // An empty offset box (before the first showing) brings every member and
    // text box to its slider's value; each showing and activation runs it.
    void Form_Activate();

    // "枠描画": 1 when the saved result gets a one-pixel black frame.
    int borderValue() const;
    void setBorderValue(int value);

    // Width mode: shows Frame(Index), hides the other; modeWidth 0 for
    // index 0 (by angle), -1 for index 1 (in pixels).
    void HabaModeChange(int16_t Index);
    // Line kind, index 0 concentration lines, 1 parallel lines: leaves the
    // eraser, sets concentMode, enables the offset controls for index 0 only,
    // starts the kind afresh in the main window, then enables ChkCircleAuto
    // (index 0 with a picture) or disables it (it stays ticked).
    void OptConcent_Click(int16_t Index);

    // The width by angle (Frame(0)) and in pixels (Frame(1)), same place.
    std::array<QWidget*, 2> Frame{};
    std::array<QRadioButton*, 2> OptHaba{};
    QSlider* SliderAngle = nullptr;     // tenths of a degree, 0..100
    QSlider* SliderAngleRnd = nullptr;  // tenths of a degree, 0..100
    QSlider* SliderHaba = nullptr;      // pixels, 0..50
    QSlider* SliderHabaRnd = nullptr;   // pixels, 0..100
    QSlider* SliderOffset = nullptr;    // pixels, -50..50
    QSlider* SliderKneePos = nullptr;   // percent, 0..100
    QSlider* SliderKneeRate = nullptr;  // percent, 0..100
    QLineEdit* TextAngle = nullptr;
    QLineEdit* TextAngleRnd = nullptr;
    QLineEdit* TextHaba = nullptr;
    QLineEdit* TextHabaRnd = nullptr;
    QLineEdit* TextOffset = nullptr;
    QLineEdit* TextKneePos = nullptr;
    QLineEdit* TextKneeRate = nullptr;
    QLabel* LabelOffset = nullptr;
    QLabel* LabelKneePos = nullptr;
    QLabel* LabelKneeRate = nullptr;
    std::array<QRadioButton*, 2> OptConcent{};
    QCheckBox* ChkCircleAuto = nullptr;
    QCheckBox* ChkDelete = nullptr;
    // "エフェクト": the effect pointer mode; it and the eraser exclude each
    // other, and the line kind chosen is the kind of a new effect.
    QCheckBox* ChkEffect = nullptr;
    std::array<QRadioButton*, 2> OptDrawMode{};
    std::array<QRadioButton*, 4> OptPoint{};
    QCheckBox* ChkBorder = nullptr;
    QCheckBox* ChkKnee = nullptr;
    KneeDiagram* kneeDiagram = nullptr;  // LineBase, LineL1, LineL2, LineR1, LineR2

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A numeric parameter's slider and text box.
    struct Pair {
        ruvel::LineTextBox box;
        QSlider* slider;
        QLineEdit* text;
    };

    void buildWidthGroups();
    void buildOffset();
    void buildOptionGroups();
    void buildKnee();
    void connectHandlers();
    QLineEdit* newTextBox(QWidget* parent, QRect geometry);

    void Slider_Change(const Pair& pair);
    void commitText(const Pair& pair);
    void setMember(ruvel::LineTextBox box, double value);
    QString memberText(ruvel::LineTextBox box) const;

    void OptDrawMode_Click(int index);
    void ChkDelete_Click();
    void ChkEffect_Click();
    void ChkCircleAuto_Click();
    void OptPoint_Click(int index);
    void ChkKnee_Click();
    void UpdateKneeDiagram();

    EditorCommands& editor_;
    // The sliders' initial positions, so the members hold them before the
    // first activation too.
    ruvel::LineParams params_ = ruvel::initialLineParams();
    // In the order the activation runs their slider handlers.
    std::array<Pair, 7> pairs_{};
    int16_t settingFromText = 0;   // -1 while Enter in a text box moves its slider
    int16_t savedConcentMode = 0;  // concentMode when the eraser box was ticked
};
