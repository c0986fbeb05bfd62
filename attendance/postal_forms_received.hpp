#pragma once
// Today's law: the co-owners whose postal voting form came back before the
// meeting (".VPC", beside the file).  Such a co-owner is a postal voter unless
// he is present or represented, which sets his form aside.
namespace attendance {

// Read at each opening of the list, under today's law only (none otherwise):
// the forms that answer the resolutions of the meeting.
void readFormsReceived();
bool formReceived(int row);
void forgetFormsReceived();
// At an opening where no list was read back, every co-owner with a form
// votes by post.  Returns how many rows became postal voters.
int markPostalVoters();

}  // namespace attendance
