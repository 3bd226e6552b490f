#pragma once
// The popup orders of the built-in line: the ban on odd departures from station 54 and its
// lifting, and the permission for the odd trains held at station 53. Each answers through the
// selector with no address.
namespace dnc {

void N_Zapret_PokClick();
void N_Razresh_PokClick();
void N_Razresh_IYaClick();

// The river port's duty officers (stations 86 and 85) have no station key: their task dialog.
void N_Zadan_RechportClick();
void N_Zadan_Chern_MysClick();

}  // namespace dnc
