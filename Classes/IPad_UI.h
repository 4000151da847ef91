// Display-kind flags. They stay false on every device this game ships to; only the first one
// is consulted, and it picks the 960 x 640 layouts.
#pragma once

struct IPad_UI {
    static inline bool _bIphone5 = false;
    static inline bool _bRetinaDisplay = false;
    static inline bool _bPad = false;
};
