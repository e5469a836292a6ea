#pragma once
// What the puck's accessible object asks the puck: its parts, by child id, as a screen
// reader or another accessibility client reads them, and their default actions. The
// player window implements it. Main thread only.
#include <windows.h>

#include <string>

enum PuckPart : long {
    PUCK_SELF = 0,  // CHILDID_SELF: the puck as a whole
    PUCK_PLAYPAUSE = 1,
    PUCK_PREVIOUS,
    PUCK_NEXT,
    PUCK_REPEAT,
    PUCK_SHUFFLE,
    PUCK_RING,
    PUCK_TITLE,
    PUCK_PART_COUNT = PUCK_TITLE,  // the children, 1 to this
};

struct PuckPartInfo {
    std::wstring name;
    std::wstring value;
    long role = 0;     // ROLE_SYSTEM_*
    long state = 0;    // STATE_SYSTEM_*
    RECT screen = {};  // where it lies on the screen
    std::wstring defaultAction;
};

class PuckAccessSource {
public:
    // The part's texts, role, state and place; false for no such part.
    virtual bool PartInfo(long part, PuckPartInfo& info) const = 0;
    // The button part's action, as a click would do it; false when it has none.
    virtual bool RunPart(long part) = 0;
    // The part that has the keyboard focus, or PUCK_SELF.
    virtual long FocusedPart() const = 0;
    // The part at a point of the screen, PUCK_SELF on the puck elsewhere, -1 off it.
    virtual long PartAt(POINT screen) const = 0;

protected:
    ~PuckAccessSource() = default;
};
