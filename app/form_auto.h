// The automatic drawing window: owns the automatic drawing parameters (the
// steps and spreads of the run and what the pointer paints), runs the
// automatic drawing and the two marker commands. Shown only while the
// automatic mode is on.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "core/parameters.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class EditorCommands;

class FormAuto : public QWidget {
    Q_OBJECT
public:
    FormAuto(EditorCommands& editor, QWidget* parent = nullptr);

    const ruvel::AutoParams& params() const { return params_; }
    // Puts back parameters a document kept (tool_params_restore.cpp).
    void restoreParams(const ruvel::AutoParams& p);

    // The point at `length` pixels from (orgx, orgy) in direction `angle`
    // degrees, rounded to int16 with halves to even.
    void GetAnglePoint(int16_t orgx, int16_t orgy, float angle, int16_t length, int16_t& ox,
                       int16_t& oy) const;
    // -1 enables, 0 disables the sliders, their boxes, the labels beside
    // them and the paint-mode options; the buttons stay as they are.
    void AutoModeEnable(int16_t m);

    // Slider `index` moved (by the user or from code): its member and box.
    // Does nothing while a box's Enter is moving the slider.
    void SliderAuto_Change(int index);

    // Index 0 angle step (tenths of a degree), 1 angle spread (tenths of a
    // degree), 2 start spread, 3 end spread (ray steps).
    std::array<QSlider*, 4> SliderAuto{};
    std::array<QLineEdit*, 4> TextAuto{};
    std::array<QLabel*, 8> Label{};
    QGroupBox* FrameDrawMode = nullptr;
    // 0 paints start marks, 1 end marks, 2 erases; only 0 sits in the frame,
    // so the click handling keeps the three exclusive.
    std::array<QRadioButton*, 3> OptDrawMode{};
    QPushButton* CmdAutoDraw = nullptr;
    QPushButton* CmdAutoDeleteAll = nullptr;
    QPushButton* CmdClearStartEnd = nullptr;
    QPushButton* CmdConvStartEnd = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void Form_Activate();
    void TextAuto_Commit(int index);
    void OptDrawMode_Click(int index);

    EditorCommands& editor_;
    // The sliders' initial values from the start, so the members are right
    // even before the window is first activated.
    ruvel::AutoParams params_ = ruvel::initialAutoParams();
    int16_t settingFromText = 0;
};
