// Placeholder definitions, replaced as each piece is written.
#include "ui/widgets.hpp"

namespace ui {
std::uint8_t defaultPending = 0;
std::uint8_t defaultButton = 0xFF;
std::uint8_t lastExitKey = 0;
std::int16_t lastButtonChoice = 0;
WidgetSlot& widget(int slot) { static WidgetSlot s[WIDGET_SLOTS]; return s[slot]; }
void saveRegion(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void restoreRegion() {}
void restoreRegionAt(int /*x*/, int /*y*/) {}
void closeDialog() {}
int saveDepth() { return {};}
void invertRect(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void openDialog(int /*width*/, int /*height*/, std::string_view /*title*/, int /*save*/) {}
void drawBevel(int /*l*/, int /*t*/, int /*r*/, int /*b*/) {}
void drawBevelPanel(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void drawShadowPanel(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, int /*save*/) {}
void drawEtchedFrame(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void fillRect(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void drawText(std::string_view /*text*/, int /*x*/, int /*y*/) {}
void drawCenteredText(std::string_view /*text*/, int /*x*/, int /*y*/) {}
void drawCaptionBox(int /*x*/, int /*y*/, int /*width*/, std::string_view /*text*/) {}
void drawCaptionBoxLeft(int /*x*/, int /*y*/, int /*width*/, std::string_view /*text*/) {}
void drawSwatch(int /*cx*/, int /*cy*/, int /*width*/, int /*colour*/) {}
void drawDialogTitle(std::string_view /*title*/, int /*top*/) {}
void drawButton(int /*cx*/, int /*cy*/, int /*width*/, std::string_view /*label*/, int /*slot*/, ButtonStyle /*style*/) {}
int hitTestButtons(int /*x*/, int /*y*/, int /*buttons*/, int /*first*/, int /*last*/) { return {};}
void waitForButton(int /*first*/) {}
void drawOptionBox(int /*x*/, int /*y*/, std::string_view /*label*/, int /*slot*/, int /*state*/) {}
void drawRadioButton(int /*x*/, int /*y*/, std::string_view /*label*/, int /*slot*/, int /*state*/) {}
int hitTestOptionBoxes(int /*x*/, int /*y*/, int /*buttons*/, int /*first*/, int /*last*/) { return {};}
int hitTestRadioButtons(int /*x*/, int /*y*/, int /*buttons*/, int /*first*/, int /*last*/) { return {};}
void registerZone(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, int /*slot*/, int /*state*/) {}
int hitTestZones(int /*x*/, int /*y*/, int /*buttons*/, int /*first*/, int /*last*/) { return {};}
int hitButtons(int /*first*/, int /*last*/) { return {};}
}
