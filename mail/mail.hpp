#pragma once
// The menu "Courrier", under today's law: what is sent to the co-owners
// before and after the meeting, and what comes back.
namespace mail {

void runResolutions();      // "Résolutions..."
void printConvocations();   // "Convocations"
void runPostalForms();      // "Votes par correspondance..."
void runNotifications();    // "Notifications"
void runDeadlines();        // "Echéancier"

}  // namespace mail
