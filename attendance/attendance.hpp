#pragma once
// Menu handler of "Liste des présents".
namespace attendance {
void runAttendance();
}
