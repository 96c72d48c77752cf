#pragma once
class QToolBar;

// Makes the tool bar's buttons squares as high as its icon size, edge to edge in its height, that
// show their pictures whole and sharp at every screen scale, with no hints. For assistive
// technology each button keeps its action's text as its name and takes the action's status tip
// as its description. Buttons added later are treated alike.
void MakePictureToolBar(QToolBar* toolBar);
