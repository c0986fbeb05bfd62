#pragma once
// Menu handler of "Délibération".
namespace voting {
void runDeliberation();
}
