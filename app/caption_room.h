// Room for every caption: the tool windows' layouts are given for the
// Japanese captions in one font; another language, font or scale may need
// more. After a window is built (in its language), each label, option and
// check box that its text outgrows is widened, and what its text would run
// into is moved out of the way: a slider beside it starts later (every
// slider of its column alike, their right ends kept), an option or label
// beside it moves right, and a caption that meets a fixed control (a text
// box, the knee diagram) moves left instead where there is room. A group
// box that a moved caption lies over widens to keep it inside, and the
// window widens if anything reaches past it. Where everything fits,
// nothing moves.
#pragma once

class QWidget;

void MakeRoomForCaptions(QWidget& window);
