#pragma once
// "Voir le lot numéro": the go-to-lot panel of the lot pages, shared by the
// attribution and the quote-part grid.
namespace maintenance {

// The new first lot of the page, or first when nothing is found or the
// panel is cancelled.  The page is always full when the file has ten lots or
// more, and never starts below lot 1.
int askLotToShow(int first);

// The first lot of the last page: lotCount - 9, but never below 1.
int lastPageFirstLot();

}  // namespace maintenance
