#pragma once
// The questions about the co-ownership in memory that more than one flow asks.
namespace maintenance {

// "Le fichier X / est déja en mémoire vive ! / Faut il le détruire ?", asked
// before the co-ownership in memory gives way to a new one: true for "Oui".
bool askToDestroyFileInMemory();

// "Voulez vous faire une sauvegarde du fichier ?", then the usual save on "OUI".
void offerToSave();

}  // namespace maintenance
