#pragma once

class wxColour;

namespace quarry {

// The colour of a selection in a control that does not have the focus: the
// focus colour without its hue, as light or dark as it, so that the
// selection's text stays as readable while the focused pane stands out.
wxColour UnfocusedSelectionColour();

// Makes the tree and the list draw their selection in the focus colour only
// while they have the focus; the desktop's theme draws both alike.
void InstallFocusRenderer();

}  // namespace quarry
