#pragma once

namespace vortela::layout {

// Places and sizes of the main window, in pixels of its client area (below the menu bar) or
// of the panel a control sits in: left, top, width, height.

struct Box {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int ClientWidth = 1010;
inline constexpr int ClientHeight = 670;
/// The window's font: MS Sans Serif, 11 pixels.
inline constexpr int FontPixels = 11;

inline constexpr Box SelectionPanel{0, 0, 337, 217};
inline constexpr Box NoticeMemo{8, 5, 249, 140};
inline constexpr Box DataSetChoice{8, 150, 161, 60};
inline constexpr Box ElementColumn{259, 4, 65, 205};
inline constexpr Box DeleteSelectionButton{176, 148, 80, 30};
inline constexpr Box DrawButton{176, 178, 80, 30};
inline constexpr int ElementColumnWidth = 40;
inline constexpr int ElementRowHeight = 13;

/// A panel's border and bevel, inside its box: what it holds starts this far in.
inline constexpr int PanelInset = 3;

inline constexpr Box ReadoutPanel{336, 0, 336, 110};
inline constexpr Box MousePositionLabel{144, 2, 0, 0};
inline constexpr Box ReadoutGrid{45, 20, 240, 65};

inline constexpr Box EdgePanel{336, 107, 336, 110};
inline constexpr Box EdgePanelLabel{48, 2, 0, 0};
inline constexpr Box EdgeGrid{3, 23, 323, 66};
inline constexpr int EdgeColumnWidth = 47;

inline constexpr Box QueryPanel{672, 0, 338, 217};
inline constexpr Box EnterValueLabel{2, 10, 0, 0};
inline constexpr Box LambdaLabel{80, 8, 0, 0};
inline constexpr Box WavelengthBox{98, 6, 60, 21};
inline constexpr Box AngstromLabel{164, 10, 0, 0};
inline constexpr Box OrEnergyLabel{183, 10, 0, 0};
inline constexpr Box EnergyBox{234, 6, 60, 21};
inline constexpr Box ElectronVoltLabel{300, 10, 0, 0};
inline constexpr Box QueryGrid{48, 39, 240, 65};
inline constexpr Box QueryNotice{2, 112, 328, 97};
/// The lambda of lambdaLabel is 13 pixels high.
inline constexpr int LambdaPixels = 13;

inline constexpr Box DiagramImage{0, 218, 1008, 423};
inline constexpr Box HelpBar{0, 640, 1003, 30};
inline constexpr Box DisplayDifferencesButton{0, 0, 113, 25};

/// The value and edge grids: row height and default column width.
inline constexpr int GridRowHeight = 20;
inline constexpr int ValueColumnWidth = 50;
/// Column 0 of the readout grid at start, and of every grid once it holds a symbol (of the
/// query grid from the start, so that its empty columns fit without a scroll bar).
inline constexpr int ReadoutFirstColumnAtStart = 20;
inline constexpr int SymbolColumnWidth = 30;

} // namespace vortela::layout
