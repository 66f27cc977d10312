// The property, sign and custom Game-of-Life tools with their windows, and the sample tool
// that opens them.
#include "GameInputSupport.h"
#include "interface/DropDown.h"
#include "interface/Textbox.h"
#include "screens/game/GOLWindow.h"
#include "screens/game/InterfaceTools.h"
#include "screens/game/PropertyWindow.h"
#include "screens/game/SignWindow.h"
#include "simulation/LifeRules.h"
#include "graphics/VideoBuffer.h"
#include "simulation/tools/Brush.h"

using namespace game_test;

namespace
{
	// Shared helpers for the tool tests. Input goes straight to the tools or to the active window,
	// so a test opens a window through its tool, drives it with Type, Press or Click, and then
	// reads the result from the simulation, the tool's configuration or the preferences.
	class InterfaceToolsTest : public GameInputTest
	{
	protected:
		template<class Tool>
		Tool &ToolNamed(const char *identifier)
		{
			auto *tool = dynamic_cast<Tool *>(Model().FindToolByIdentifier(identifier));
			EXPECT_TRUE(tool) << identifier;
			return *tool;
		}

		PropertyTool &Property()
		{
			return ToolNamed<PropertyTool>("DEFAULT_UI_PROPERTY");
		}

		// Yields null when the active window is of another type, so the lookup also tells whether
		// the expected window has opened.
		template<class Shown>
		Shown *Active() const
		{
			return dynamic_cast<Shown *>(engine.activeWindow);
		}

		// Sends one text event per character, so length limits act as they would on typed input.
		// The window must already be open, with the wanted field focused.
		void Type(const String &text)
		{
			for (char32_t unit : text)
			{
				engine.activeWindow->DoTextInput(String(1, unit));
			}
		}

		void Press(int key)
		{
			engine.activeWindow->DoKeyPress(key, 0, false, false, false, false);
		}

		// Places PT_DMND unless a type is given, despite the name. The result indexes Sim().parts.
		int Dust(int x, int y, int type = PT_DMND)
		{
			return Sim().CreateParticle(-1, x, y, type, -1);
		}

		// Configures the tool without its window. The text is parsed with the temperature scale
		// the model has at the time of the call, so a test that changes the scale does that first.
		void Configure(int field, const char *text)
		{
			Property().SetConfiguration(PropertyConfiguration{ AccessProperty::Parse(field, StringFromUtf8(text), Model().GetTemperatureScale()), StringFromUtf8(text) });
		}

		// Shrinks the model's own brush, not a copy, to radius zero, so that a stroke addresses
		// single cells. The radius stays changed for the rest of the test.
		Brush &Point()
		{
			auto &brush = Model().GetBrush();
			brush.SetRadius({ 0, 0 });
			return brush;
		}
	};

	TEST_F(InterfaceToolsTest, ThePropertyToolDrawsNothingUntilOk)
	{
		StartPaused();
		int i = Dust(50, 50);
		float temp = Sim().parts[i].temp;
		LeftTool("DEFAULT_UI_PROPERTY");
		auto *window = Active<PropertyWindow>();
		ASSERT_TRUE(window);
		// The window is open but nothing has been confirmed, so the tool has no configuration to
		// apply and the temperature must stay exactly as it was.
		Property().Draw(Sim(), Point(), { 50, 50 });
		EXPECT_EQ(Sim().parts[i].temp, temp);
		// An empty value does not parse: OK is off and the text is red.
		EXPECT_EQ(window->value->GetText(), String());
		EXPECT_FALSE(window->okButton->enabled);
		EXPECT_EQ(window->value->textColour, 0xFFFF4020u);
		// The field is picked before typing because the text is judged against it: "400K" is valid
		// for a temperature.
		window->property->SetOption(FIELD_TEMP);
		Type("400K");
		EXPECT_TRUE(window->okButton->enabled);
		EXPECT_EQ(window->value->textColour, 0xFFFFFFFFu);
		// Return acts as OK: it closes the window, configures the tool and stores field and text
		// in the preferences.
		Press(ui::KeyReturn);
		EXPECT_EQ(engine.activeWindow, &View());
		Property().Draw(Sim(), Point(), { 50, 50 });
		EXPECT_FLOAT_EQ(Sim().parts[i].temp, 400.0f);
		EXPECT_EQ(prefs->GetInt("Prop.Type", -1), FIELD_TEMP);
		EXPECT_EQ(prefs->GetString("Prop.Value", ""), String("400K"));
		// The find query of Ctrl+F follows the configured property.
		auto query = View().MakeHighlightQuery();
		ASSERT_TRUE(query);
		EXPECT_EQ(query->property.Name, "temp");
		EXPECT_FLOAT_EQ(std::get<float>(query->value), 400.0f);
	}

	TEST_F(InterfaceToolsTest, AStoredPropertyOutsideTheListSelectsNothing)
	{
		// Type 99 matches no entry, so the index falls back to -1. The text "5" is still shown,
		// but without a field it cannot be accepted.
		Start(R"({"Prop": {"Type": 99, "Value": "5"}})");
		LeftTool("DEFAULT_UI_PROPERTY");
		auto *window = Active<PropertyWindow>();
		ASSERT_TRUE(window);
		EXPECT_EQ(window->property->optionIndex, -1);
		EXPECT_EQ(window->value->GetText(), String("5"));
		EXPECT_FALSE(window->okButton->enabled);
		// Down picks the first property, and the value parses for it.
		Press(ui::KeyDown);
		EXPECT_EQ(window->property->optionIndex, 0);
		Press(ui::KeyDown);
		// The second Down moves on from index 0 to FIELD_LIFE, for which "5" is a valid value as
		// well.
		EXPECT_EQ(window->property->optionIndex, FIELD_LIFE);
		EXPECT_TRUE(window->okButton->enabled);
		// Escape leaves the tool as it was.
		Press(ui::KeyEscape);
		EXPECT_FALSE(Property().GetConfiguration());
	}

	TEST_F(InterfaceToolsTest, SelectShowsTheStoredChoice)
	{
		Start(R"({"Prop": {"Type": 2, "Value": "WATR"}})");
		LeftTool("DEFAULT_UI_PROPERTY");
		auto *window = Active<PropertyWindow>();
		ASSERT_TRUE(window);
		// The stored type 2 is FIELD_CTYPE. An element name such as WATR is a valid value there,
		// so OK is on without any typing.
		EXPECT_EQ(window->property->optionIndex, FIELD_CTYPE);
		EXPECT_EQ(window->value->GetText(), String("WATR"));
		EXPECT_TRUE(window->okButton->enabled);
	}

	TEST_F(InterfaceToolsTest, TheSampleToolWithShiftOpensTheWindowForTheParticle)
	{
		StartPaused();
		// Scale 1 shows Celsius: the particle's 295.15 K less 273.15 gives the "22C" expected
		// below.
		Model().SetTemperatureScale(1);
		// The window comes up with this configured field, but its 300K gives way to the
		// temperature of the sampled particle.
		Configure(FIELD_TEMP, "300K");
		int i = Dust(60, 70);
		Sim().parts[i].temp = 295.15f;
		Tool &sample = *Model().FindToolByIdentifier("DEFAULT_UI_SAMPLE");
		sample.shift = true;
		sample.Draw(Sim(), Point(), { 60, 70 });
		EXPECT_EQ(Model().GetActiveTool(0)->identifier, "DEFAULT_UI_PROPERTY");
		auto *window = Active<PropertyWindow>();
		ASSERT_TRUE(window);
		EXPECT_EQ(window->property->optionIndex, FIELD_TEMP);
		EXPECT_EQ(window->value->GetText(), String("22C"));
	}

	TEST_F(InterfaceToolsTest, OnlyTheParticleUnderAnEnergyParticleChanges)
	{
		StartPaused();
		int solid = Dust(80, 80);
		// A photon that has flown into the cell.
		int photon = Dust(80, 90, PT_PHOT);
		ASSERT_GE(photon, 0);
		// The photon is moved by hand from (80, 90) to (80, 80). Its old map entry, its position
		// and its new map entry have to change together, or map and particle would disagree. The
		// maps are indexed by y first, and an entry holds the particle index above PMAPBITS with
		// the type in the low bits.
		Sim().photons[90][80] = 0;
		Sim().parts[photon].y = 80.0f;
		Sim().photons[80][80] = photon << PMAPBITS | PT_PHOT;
		Configure(FIELD_LIFE, "7");
		Property().Draw(Sim(), Point(), { 80, 80 });
		EXPECT_EQ(Sim().parts[solid].life, 7);
		EXPECT_NE(Sim().parts[photon].life, 7);
		// Where the energy particle is alone it is the one that changes.
		int lone = Dust(90, 80, PT_PHOT);
		Property().Draw(Sim(), Point(), { 90, 80 });
		EXPECT_EQ(Sim().parts[lone].life, 7);
	}

	TEST_F(InterfaceToolsTest, AThinLineLeavesNoDiagonalGaps)
	{
		StartPaused();
		// The tool changes existing particles, so the block around the line is filled first; a
		// cell without a particle could not show whether the line reached it.
		for (int y = 10; y <= 11; y++)
		{
			for (int x = 10; x <= 13; x++)
			{
				Dust(x, y);
			}
		}
		Configure(FIELD_TMP, "5");
		Property().DrawLine(Sim(), Point(), { 10, 10 }, { 13, 11 }, true);
		std::vector<Vec2<int>> written;
		for (int y = 10; y <= 11; y++)
		{
			for (int x = 10; x <= 13; x++)
			{
				if (Sim().parts[ID(Sim().pmap[y][x])].tmp == 5)
				{
					written.push_back({ x, y });
				}
			}
		}
		// The line runs three cells across and one down. At x = 11 it takes both rows, so
		// consecutive cells share an edge instead of meeting at a corner. The list is in scan
		// order, row by row.
		EXPECT_EQ(written, (std::vector<Vec2<int>>{ { 10, 10 }, { 11, 10 }, { 11, 11 }, { 12, 11 }, { 13, 11 } }));
		// A rectangle covers both corners in any order.
		Configure(FIELD_TMP, "9");
		Property().DrawRect(Sim(), Point(), { 13, 11 }, { 10, 10 });
		// The line left 5 in both of these corners, so finding 9 proves that the rectangle wrote
		// them.
		EXPECT_EQ(Sim().parts[ID(Sim().pmap[10][10])].tmp, 9);
		EXPECT_EQ(Sim().parts[ID(Sim().pmap[11][13])].tmp, 9);
	}

	// Adds helpers that click with the sign tool. Whether a click opens a window for a new sign or
	// for an existing one depends on the sign's box, which Box reads from the sign itself.
	class SignToolTest : public InterfaceToolsTest
	{
	protected:
		SignTool &Signs()
		{
			return ToolNamed<SignTool>("DEFAULT_UI_SIGN");
		}

		void ClickAt(Vec2<int> point)
		{
			Signs().Click(Sim(), Model().GetBrush(), point);
		}

		// The box of sign i: x, y, width, height.
		Rect Box(int i) const
		{
			// GetDisplayText fills these four by reference; the text it returns is not needed.
			// Asking the sign spares the tests from knowing text widths.
			int x, y, w, h;
			Sim().signs[i].GetDisplayText(&Sim(), x, y, w, h);
			return Rect(x, y, w, h);
		}
	};

	TEST_F(SignToolTest, ANewSignFromAClickOnEmptySpace)
	{
		StartPaused();
		ClickAt({ 100, 100 });
		auto *window = Active<SignWindow>();
		ASSERT_TRUE(window);
		EXPECT_EQ(LabelTexts(window).front(), String("New sign"));
		// A sign that does not exist yet has nothing to move.
		EXPECT_FALSE(window->moveButton);
		Type("hello");
		Press(ui::KeyReturn);
		ASSERT_EQ(Sim().signs.size(), 1u);
		EXPECT_EQ(Sim().signs[0].text, String("hello"));
		EXPECT_EQ(Vec2<int>(Sim().signs[0].x, Sim().signs[0].y), Vec2<int>(100, 100));
		// Justification 1 is what a new sign gets when none is chosen.
		EXPECT_EQ(Sim().signs[0].ju, 1);
		// An empty text adds nothing.
		ClickAt({ 300, 300 });
		Press(ui::KeyReturn);
		EXPECT_EQ(Sim().signs.size(), 1u);
	}

	TEST_F(SignToolTest, TheBoxEdgesDoNotCount)
	{
		StartPaused();
		Sim().signs.emplace_back("edge", 200, 200, 1);
		Rect box = Box(0);
		ClickAt({ box.x, box.y + 5 });
		EXPECT_EQ(LabelTexts(Active<SignWindow>()).front(), String("New sign"));
		// Escape drops the new sign, so the list still holds just "edge" for the next click.
		Press(ui::KeyEscape);
		ClickAt({ box.x + 5, box.y });
		EXPECT_EQ(LabelTexts(Active<SignWindow>()).front(), String("New sign"));
		Press(ui::KeyEscape);
		// One pixel in from both edges is the first point at this corner that counts as a hit.
		ClickAt({ box.x + 1, box.y + 1 });
		auto *window = Active<SignWindow>();
		ASSERT_TRUE(window);
		EXPECT_EQ(LabelTexts(window).front(), String("Edit sign"));
		EXPECT_EQ(window->message->GetText(), String("edge"));
		EXPECT_TRUE(window->moveButton);
		// Move ends at 110 + 64 = 174 and Delete starts at 177, which leaves a gap of three
		// pixels.
		EXPECT_EQ(window->moveButton->position, Vec2<int>(110, 48));
		EXPECT_EQ(window->moveButton->size, Vec2<int>(64, 16));
		EXPECT_EQ(window->deleteButton->position, Vec2<int>(177, 48));
		EXPECT_EQ(window->deleteButton->size, Vec2<int>(64, 16));
	}

	TEST_F(SignToolTest, TheIconIsOpaqueWhereDrawn)
	{
		StartPaused();
		// The tool row blends icons by their alpha.
		for (const char *identifier : { "DEFAULT_UI_SIGN", "DEFAULT_UI_SAMPLE" })
		{
			auto icon = Model().FindToolByIdentifier(identifier)->GetTexture({ 26, 14 });
			ASSERT_TRUE(icon);
			EXPECT_EQ(icon->Data()[0], 0xFFA0A0A0u) << identifier;
			int opaque = 0, clear = 0;
			for (int i = 0; i < 26 * 14; i++)
			{
				auto alpha = icon->Data()[i] >> 24;
				opaque += alpha == 0xFF;
				clear += icon->Data()[i] == 0;
				// A pixel is either fully opaque or entirely zero. Partial alpha, or colour left
				// under zero alpha, would fail here.
				EXPECT_TRUE(alpha == 0xFF || icon->Data()[i] == 0) << identifier << " " << i;
			}
			// A one-pixel frame of 26 by 14 has 76 pixels, so more than 80 opaque ones need
			// something drawn inside it.
			EXPECT_GT(opaque, 2 * (26 + 14)) << "the frame and a glyph";
			EXPECT_GT(clear, 0);
		}
	}

	TEST_F(SignToolTest, TheMessageTakesFortyFiveCharacters)
	{
		StartPaused();
		ClickAt({ 100, 100 });
		Type(String(46, U'a'));
		EXPECT_EQ(Active<SignWindow>()->message->GetText(), String(45, U'a'));
	}

	TEST_F(SignToolTest, EditsAreLiveAndAnEmptiedSignStays)
	{
		StartPaused();
		Sim().signs.emplace_back("ab", 200, 200, 0);
		ClickAt({ Box(0).x + 2, Box(0).y + 2 });
		ASSERT_TRUE(Active<SignWindow>());
		// The sign changes at once, before OK is pressed.
		Press(ui::KeyBackspace);
		EXPECT_EQ(Sim().signs[0].text, String("a"));
		Press(ui::KeyBackspace);
		Press(ui::KeyReturn);
		// An existing sign may end up empty and stays in the list, whereas a new sign with an
		// empty text is not added.
		ASSERT_EQ(Sim().signs.size(), 1u);
		EXPECT_EQ(Sim().signs[0].text, String());
	}

	TEST_F(SignToolTest, WithSixteenSignsOnlyEditing)
	{
		StartPaused();
		for (int i = 0; i < MAX_SIGNS; i++)
		{
			Sim().signs.emplace_back("s", 30 + 20 * i, 300, 1);
		}
		// The click lands on empty space far above the signs. With the list full no window opens
		// and the view stays active.
		ClickAt({ 300, 100 });
		EXPECT_EQ(engine.activeWindow, &View());
		ClickAt({ Box(3).x + 2, Box(3).y + 2 });
		EXPECT_TRUE(Active<SignWindow>());
	}

	TEST_F(SignToolTest, MovingKeepsToTheWorld)
	{
		StartPaused();
		Sim().signs.emplace_back("move me", 200, 200, 1);
		ClickAt({ Box(0).x + 2, Box(0).y + 2 });
		auto *window = Active<SignWindow>();
		ASSERT_TRUE(window);
		Click(window->moveButton);
		ASSERT_TRUE(window->moving);
		window->DoMouseMove(150, 120, 0, 0);
		EXPECT_EQ(Vec2<int>(Sim().signs[0].x, Sim().signs[0].y), Vec2<int>(150, 120));
		// Valid positions run from 0 to 611 and from 0 to 383, so 612 and 384 are the first values
		// outside. Such a move is ignored, not clamped: the sign keeps its last valid place.
		for (Vec2<int> outside : { Vec2<int>(612, 100), Vec2<int>(700, 100), Vec2<int>(100, 384), Vec2<int>(-1, 100), Vec2<int>(100, -3) })
		{
			window->DoMouseMove(outside.x, outside.y, 0, 0);
			EXPECT_EQ(Vec2<int>(Sim().signs[0].x, Sim().signs[0].y), Vec2<int>(150, 120)) << outside.x << "," << outside.y;
		}
		// Keys are swallowed while moving; the next press ends it and stays in the window.
		Press(ui::KeyEscape);
		EXPECT_EQ(engine.activeWindow, window);
		// This press ends the move but does not place the sign at (5, 5); the position checked
		// below is still (150, 120).
		window->DoMouseDown(5, 5, ui::MouseButtonLeft);
		EXPECT_FALSE(window->moving);
		EXPECT_EQ(engine.activeWindow, window);
		Press(ui::KeyReturn);
		EXPECT_EQ(Vec2<int>(Sim().signs[0].x, Sim().signs[0].y), Vec2<int>(150, 120));
		EXPECT_EQ(Sim().signs[0].text, String("move me"));
	}

	TEST_F(SignToolTest, ThePointerFollowsTheJustification)
	{
		StartPaused();
		// The last argument is the justification: 2 is right, 0 is left and 3 is none.
		Sim().signs.emplace_back("top", 100, 10, 2);
		Sim().signs.emplace_back("low", 300, 300, 0);
		Sim().signs.emplace_back("none", 450, 300, 3);
		ClickAt({ 500, 50 });
		auto *window = Active<SignWindow>();
		ASSERT_TRUE(window);
		// The buffer is cleared so that the pixels below can come only from the window's own
		// drawing.
		engine.graphics->Clear();
		window->DoDraw();
		auto pixel = [this](int x, int y) { return engine.graphics->Data()[y * Graphics::Width + x] & 0xFFFFFF; };
		// Four pixels of each diagonal are checked; k = 3 looks at (97, 13) and (303, 297).
		for (int k = 0; k < 4; k++)
		{
			// Right-justified near the top: down and to the left.
			EXPECT_EQ(pixel(100 - k, 10 + k), 0xC0C0C0u) << k;
			// Left-justified lower down: up and to the right.
			EXPECT_EQ(pixel(300 + k, 300 - k), 0xC0C0C0u) << k;
		}
		EXPECT_EQ(pixel(450, 300), 0u) << "no pointer without a justification";
	}

	TEST_F(SignToolTest, ASignRemovedWhileItsWindowIsOpenIsNeverWritten)
	{
		StartPaused();
		Sim().signs.emplace_back("first", 200, 200, 1);
		Sim().signs.emplace_back("second", 200, 300, 1);
		ClickAt({ Box(0).x + 2, Box(0).y + 2 });
		auto *window = Active<SignWindow>();
		ASSERT_TRUE(window);
		// The list changes under the window: the edited sign goes, the other moves up.
		Sim().signs.erase(Sim().signs.begin());
		// If the window trusted the old list position, this text would now land in "second".
		Type("x");
		Press(ui::KeyReturn);
		ASSERT_EQ(Sim().signs.size(), 1u);
		EXPECT_EQ(Sim().signs[0].text, String("second"));
		EXPECT_EQ(Sim().signs[0].y, 300);
		// Delete does nothing to a sign that is gone either.
		ClickAt({ Box(0).x + 2, Box(0).y + 2 });
		window = Active<SignWindow>();
		ASSERT_TRUE(window);
		Sim().signs.clear();
		// The list is empty by now, so erasing at the remembered position would reach past its
		// end.
		Click(window->deleteButton);
		EXPECT_TRUE(Sim().signs.empty());
	}

	class GOLToolTest : public InterfaceToolsTest
	{
	protected:
		// Selecting the tool opens the window at once. The slot is the one that receives the new
		// tool after OK.
		GOLWindow *Open(int slot = 0)
		{
			ToolNamed<GOLTool>("DEFAULT_UI_ADDLIFE").Select(slot);
			return Active<GOLWindow>();
		}

		// Fills the name and rule and presses OK.
		void Confirm(GOLWindow &window, const char *name, const char *rule)
		{
			window.nameField->SetText(StringFromUtf8(name));
			window.ruleField->SetText(StringFromUtf8(rule));
			Click(window.okButton);
		}
	};

	TEST_F(GOLToolTest, ANameWithANineIsRefusedAndLowerCaseIsRaised)
	{
		StartPaused();
		auto *window = Open();
		ASSERT_TRUE(window);
		// With nothing stored in the preferences the fields start with these defaults.
		EXPECT_EQ(window->ruleField->GetText(), String("B3/S23"));
		EXPECT_EQ(window->nameField->GetText(), String("CGOL"));
		Confirm(*window, "life9", "B36/S23");
		EXPECT_EQ(DialogueTexts(), (std::vector<String>{ "Could not add GOL type", "Invalid name provided" }));
		// Return closes the message, so that the next window opens over the view.
		Press(ui::KeyReturn);
		window = Open(1);
		Confirm(*window, "life-2", "B36/S23");
		EXPECT_EQ(engine.activeWindow, &View());
		// The type is looked up by its parsed rule, which leaves the name free to be checked on
		// its own.
		auto type = SimulationCatalog::Ref().GetCustomGol(ParseLifeRule("B36/S23"));
		ASSERT_TRUE(type);
		EXPECT_EQ(type->name, String("LIFE-2"));
		EXPECT_EQ(prefs->GetString("CustomGOL.Name", ""), String("LIFE-2"));
		// The new tool goes into the slot at the next frame.
		EXPECT_NE(Model().GetActiveTool(1)->identifier, "DEFAULT_PT_LIFECUST_LIFE-2");
		// OK registers the type, but the tool is selected during a frame, under an identifier that
		// ends in the raised name.
		Frame();
		EXPECT_EQ(Model().GetActiveTool(1)->identifier, "DEFAULT_PT_LIFECUST_LIFE-2");
	}

	TEST_F(GOLToolTest, TheNameTakesSevenCharacters)
	{
		StartPaused();
		auto *window = Open();
		ASSERT_TRUE(window);
		window->nameField->SetText(String());
		// Typed text goes to the focused field, so the name field needs the focus before Type.
		window->FocusComponent(window->nameField);
		Type("ABCDEFGH");
		EXPECT_EQ(window->nameField->GetText(), String("ABCDEFG"));
	}

	TEST_F(GOLToolTest, ARuleThatExistsInAnySpelling)
	{
		StartPaused();
		Confirm(*Open(), "ONE", "B36/S23");
		// The same digits in another order parse to the same rule. The name is new, so the rule
		// alone causes the refusal.
		Confirm(*Open(), "TWO", "B63/S32");
		EXPECT_EQ(DialogueTexts(), (std::vector<String>{ "Could not add GOL type", "This Custom GoL rule already exists" }));
		Press(ui::KeyReturn);
		// Now the rule is new and the name repeats, which gives the other message.
		Confirm(*Open(), "ONE", "B35/S23");
		EXPECT_EQ(DialogueTexts(), (std::vector<String>{ "Could not add GOL type", "Name already taken" }));
		Press(ui::KeyReturn);
		// The rejected name was still remembered.
		EXPECT_EQ(prefs->GetString("CustomGOL.Rule", ""), String("B35/S23"));
		Confirm(*Open(), "BAD", "B3/Q");
		EXPECT_EQ(DialogueTexts(), (std::vector<String>{ "Could not add GOL type", "Invalid rule provided" }));
	}

	TEST_F(GOLToolTest, AnEmptyFieldKeepsTheWindowOpen)
	{
		StartPaused();
		auto *window = Open();
		Confirm(*window, "", "B36/S23");
		// No message appears; the same window stays active and can be filled in again.
		EXPECT_EQ(engine.activeWindow, window);
		Confirm(*window, "NAME", "");
		EXPECT_EQ(engine.activeWindow, window);
	}

	TEST_F(GOLToolTest, EachOpeningMakesNewColours)
	{
		StartPaused();
		auto *first = Open();
		// The colours are copied because the first window is closed before they are compared.
		RGBA a1 = first->colour1, a2 = first->colour2;
		Press(ui::KeyEscape);
		auto *second = Open();
		// The first colour keeps its channels at 128 or above and the second at 127 or below, so
		// the two differ in brightness.
		for (RGBA colour : { a1, second->colour1 })
		{
			for (int channel : { colour.red, colour.green, colour.blue })
			{
				EXPECT_GE(channel, 128);
			}
		}
		for (RGBA colour : { a2, second->colour2 })
		{
			for (int channel : { colour.red, colour.green, colour.blue })
			{
				EXPECT_LE(channel, 127);
			}
		}
		// One colour may happen to repeat; the check fails only when both do.
		EXPECT_FALSE(a1 == second->colour1 && a2 == second->colour2);
		EXPECT_EQ(second->colour1Button->style.backgroundInactive, second->colour1.Pack());
		// The button offers the picker its colour; what is picked becomes the colour.
		std::vector<RGBA> offered;
		std::function<void(RGBA)> pick;
		// Stands in for the colour picker: it records the colour offered and keeps the callback,
		// so the test can make the choice itself.
		controller->screens.colourPicker = [&](RGBA colour, std::function<void(RGBA)> done) {
			offered.push_back(colour);
			pick = std::move(done);
		};
		RGBA shown = second->colour1;
		Click(second->colour1Button);
		EXPECT_EQ(offered, (std::vector<RGBA>{ shown }));
		ASSERT_TRUE(pick);
		// Flipping the bits changes every channel, so the picked colour surely differs from the
		// shown one. A channel of 200 becomes 55, which also shows that a picked colour is not
		// held to the bright range.
		RGBA picked(shown.red ^ 0xFF, shown.green ^ 0xFF, shown.blue ^ 0xFF, 255);
		pick(picked);
		EXPECT_EQ(second->colour1, picked);
		EXPECT_EQ(second->colour1Button->style.backgroundInactive, picked.Pack());
	}

	TEST_F(GOLToolTest, SamplingAnUnknownCustomRuleOffersIt)
	{
		StartPaused();
		int rule = ParseLifeRule("B357/S238");
		int i = Dust(40, 40, PT_LIFE);
		ASSERT_GE(i, 0);
		Sim().parts[i].ctype = rule;
		// The particle carries the first colour in dcolour and the second in tmp. The top byte is
		// not used: 0x7F445566 gives 0x44, 0x55, 0x66 with alpha 255.
		Sim().parts[i].dcolour = int(0xFF112233);
		Sim().parts[i].tmp = 0x7F445566;
		Model().FindToolByIdentifier("DEFAULT_UI_SAMPLE")->Draw(Sim(), Point(), { 40, 40 });
		auto *window = Active<GOLWindow>();
		ASSERT_TRUE(window);
		EXPECT_EQ(window->ruleField->GetText(), SerialiseLifeRule(rule));
		// The rule has no name yet, so the field is empty instead of showing the default.
		EXPECT_EQ(window->nameField->GetText(), String());
		EXPECT_EQ(window->colour1, RGBA(0x11, 0x22, 0x33, 255));
		EXPECT_EQ(window->colour2, RGBA(0x44, 0x55, 0x66, 255));
	}
}
