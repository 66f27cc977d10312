#include "screens/game/InterfaceTools.h"
#include "screens/game/ToolIcons.h"

PropertyTool::PropertyTool(GameModel &model) :
	Tool(0, "PROP", "Property Drawing Tool. Use to alter the properties of elements in the field.", RGB(0xFE, 0xA9, 0x00), "DEFAULT_UI_PROPERTY"),
	model(model)
{
}

SignTool::SignTool(GameModel &model) :
	Tool(0, "SIGN", "Sign. Displays text. Click on a sign to edit it or anywhere else to place a new one.", RGB(0, 0, 0), "DEFAULT_UI_SIGN", &SignToolIcon),
	model(model)
{
}

GOLTool::GOLTool(GameModel &model) :
	Tool(0, "CUST", "Add a new custom GOL type. (Use ctrl+shift+rightclick to remove them)", RGB(0xFE, 0xA9, 0x00), "DEFAULT_UI_ADDLIFE"),
	model(model)
{
	menuSection = SC_LIFE;
}
