#include "traffic/train_texts.h"

namespace dnc {

TrainTextHooks Train_Text_Hooks;

void TextZadanPoezda(const TRec_Poezd& p, int32_t forma, std::string& text) {
    text = Train_Text_Hooks.TextZadanPoezda ? Train_Text_Hooks.TextZadanPoezda(p, forma) : "";
}
void OpisPoezda(const TRec_Poezd& p, std::string& text) {
    text = Train_Text_Hooks.OpisPoezda ? Train_Text_Hooks.OpisPoezda(p) : "";
}
void TextOsobPoezda(const TRec_Poezd& p, uint8_t forma, std::string& text) {
    text = Train_Text_Hooks.TextOsobPoezda ? Train_Text_Hooks.TextOsobPoezda(p, forma) : "";
}

}  // namespace dnc
