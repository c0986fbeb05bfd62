// At start-up, over the title box: a save that never ended left the new
// file under its temporary name and no file under its own (a kill during a
// first save, or a program of before the saves that replace in one step).
// Each one is named and offered back; "Non" leaves it for the next start.
#include <string>

#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "shell/handlers.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/slots.hpp"

namespace shell {

namespace {

enum Answer { NO = 0, YES = 1 };

bool askToRecover(const dosfs::InterruptedSave& save) {
    const std::string missing = save.name + " est absent,";
    const std::string left = save.temporary + std::string(" est resté."_cp);
    const ui::DialogText lines[] = {{"Une sauvegarde n'a pas abouti :", 205},
                                    {missing, 225, ui::colour::EMPHASIS},
                                    {left, 245, ui::colour::EMPHASIS},
                                    {"Faut il le reprendre ?", 270}};
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 270, 308, 50, NO}, {"Oui", 370, 308, 50, YES}};
    return ui::runDialog({.width = 300, .height = 180, .title = "Attention !", .texts = lines, .buttons = BUTTONS,
                          .defaultAnswer = NO, .escapeAnswer = NO, .firstSlot = ui::slots::RECOVERY.first}) == YES;
}

}  // namespace

void offerInterruptedSaves() {
    const std::string dir(ui::workDirectory.view());
    for (const dosfs::InterruptedSave& save : dosfs::interruptedSaves(dir)) {
        if (!askToRecover(save)) continue;
        dosfs::recoverInterruptedSave(dir, save);
        ui::checkIoResult();
    }
}

}  // namespace shell
