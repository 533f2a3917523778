#pragma once

// Models the replication tests share.

namespace orvela::test_models {

// A one-server shop with named entities: facility JOE, queue WAIT, table TAB, savevalue DONE.
inline const char* const kShop =
    " SIMULATE\n"
    "TAB TABLE M1,10,10,10\n"
    " INITIAL X$DONE,0\n"
    " GENERATE 18,6\n"
    " QUEUE WAIT\n"
    " SEIZE JOE\n"
    " DEPART WAIT\n"
    " ADVANCE 16,4\n"
    " RELEASE JOE\n"
    " TABULATE TAB\n"
    " SAVEVALUE DONE+,1\n"
    " TERMINATE 1\n"
    " START 100\n"
    " END\n";

// Replications whose first draw is high divide by zero (error 45); the others set X1 to 1.
inline const char* const kSometimesDivides =
    " SIMULATE\n GENERATE 1,,,1\n TEST L RN1,500,ERR\n SAVEVALUE 1,1\n TERMINATE 1\n"
    "ERR SAVEVALUE 2,V1\n TERMINATE 1\n"
    "1 VARIABLE 1/0\n START 1\n END\n";

}  // namespace orvela::test_models
