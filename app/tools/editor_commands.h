// The few main-window operations the tool windows call.
#pragma once

class EditorCommands {
public:
    virtual ~EditorCommands() = default;
    // Rebuilds the view at the current factor (nothing before a picture).
    virtual void CmdRedraw_Click() = 0;
    // Takes every live stroke back.
    virtual void CmdBackAll_Click() = 0;
};
