// Inside the log service: how a log object that is being destroyed takes itself out of use.
#ifndef QUARNLOG_WITHDRAW_H
#define QUARNLOG_WITHDRAW_H

class CQuarnLogIfs;

namespace quarnlog {

// Removes log if it is installed and returns once no other thread holds it (at once when the
// calling thread holds an acquisition itself), so that no report can reach it any more.
void Withdraw(CQuarnLogIfs* log);

}  // namespace quarnlog

#endif  // QUARNLOG_WITHDRAW_H
