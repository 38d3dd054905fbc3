// The main-window operations the tool windows call, and the document they
// read and draw into. Nothing else of the main window is visible to them.
#pragma once

#include <cstdint>

namespace ruvel {
class Document;
}

class EditorCommands {
public:
    virtual ~EditorCommands() = default;
    // Rebuilds the view at the current factor (nothing before a picture).
    virtual void CmdRedraw_Click() = 0;
    // Takes every live stroke back.
    virtual void CmdBackAll_Click() = 0;
    // Start concentration or parallel lines afresh.
    virtual void CmdModeConcent_Click() = 0;
    virtual void CmdModeLine_Click() = 0;
    // Eraser on (-1) or off (0): rebuilds the overlay lines for the mode.
    virtual void DeleteMode(int16_t mode) = 0;
    // Automatic mode on and off (shows or hides the automatic drawing window).
    virtual void CmdAutoMode_Click() = 0;
    virtual void CmdManualMode_Click() = 0;
    // The effect pointer mode on or off: presses on the picture shape
    // effects instead of laying strokes.
    virtual void setEffectMode(bool on) { (void)on; }
    // True once a picture is loaded.
    virtual bool hasPicture() const = 0;
    // The document: centre, images, strokes and overlay, for the automatic run.
    virtual ruvel::Document& document() = 0;
};
