/*
 * Draws two paged views and a fading list off screen and compares single pixels with the card
 * colours. Each card is smaller than its page or row, so black shows between neighbours and a
 * sample tells a card, a gap and a clipped area apart. The sample points follow from the view's
 * position, its offset and the page size, and have to move with them.
 */
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageView.h"
#include "EngineExt/SmoothListView.h"

#include "../../engine/RenderTestSupport.h"

#include "Render/Sprite.h"
#include "Render/Texture2D.h"

#include <array>

namespace kz2 {
namespace {

using eng::test::near;

// Neighbouring cards differ in colour, so a view that is off by one page fails the comparison.
constexpr std::array<eng::Color4B, 5> Cards {{{0xfb, 0xf1, 0xdd, 255}, {0x12, 0xa5, 0x94, 255},
    {0xff, 0xb0, 0x20, 255}, {0xff, 0x82, 0x38, 255}, {0xe5, 0x48, 0x7f, 255}}};
constexpr eng::Color4B Black {0, 0, 0, 255};

eng::Sprite* card(eng::Color4B colour, int width, int height)
{
    std::vector<std::uint8_t> pixels = eng::test::solid(width, height, colour);
    return eng::Sprite::createWithTexture(
        eng::Texture2D::createWithPixels(pixels.data(), width, height, false));
}

class ScrollViewsRender : public eng::test::RenderTest { };

TEST_F(ScrollViewsRender, PagedViewDrawsThePagesInViewClippedToItself)
{
    constexpr eng::Size Page {40, 60};
    eng::RefPtr<eng::Node> root = eng::Node::create();
    ScrollPageView* view = ScrollPageView::create({120, 60}, nullptr);
    ASSERT_TRUE(view);
    view->setDirection(eng::ScrollView::Direction::Horizontal);
    view->pagingEnabled = true;
    view->pageSize = Page;
    view->pageCount = static_cast<int>(Cards.size());
    std::vector<eng::Node*> pages;
    for (std::size_t i = 0; i < Cards.size(); ++i) {
        eng::Sprite* sprite = card(Cards[i], 34, 52); // a paper gap around each card
        sprite->setPosition(Page.width * (static_cast<float>(i) + 0.5f), Page.height / 2);
        view->addChild(sprite);
        pages.push_back(sprite);
    }
    view->setContentSize({Page.width * static_cast<float>(Cards.size()), Page.height});
    view->setPosition(4, 34);
    root->addChild(view);
    view->setContentOffset({-60, 0});
    // -60 over pages of 40 is one and a half pages, which rounds to 2.
    EXPECT_EQ(view->getCurrentPage(), 2) << "halves round away from zero";

    eng::test::Pixels shot = render(root.get());
    shot.save("paged-view");
    // Page 0 spans x -56 to -16 on the screen. It lies wholly outside the view and is hidden,
    // whereas pages that are partly in view stay visible and are clipped.
    EXPECT_FALSE(pages[0]->isVisible()) << "out of view to the left";
    EXPECT_TRUE(pages[4]->isVisible());
    // Card centres on the screen lie at -36 + 40 i; the view spans x 4 to 124.
    EXPECT_TRUE(near(shot.at(10, 64), Cards[1]));
    EXPECT_TRUE(near(shot.at(44, 64), Cards[2]));
    EXPECT_TRUE(near(shot.at(84, 64), Cards[3]));
    EXPECT_TRUE(near(shot.at(120, 64), Cards[4]));
    // The last card reaches from 107 to 141, so without the clip its colour would show here.
    EXPECT_TRUE(near(shot.at(126, 64), Black)) << "clipped at the right edge";
    EXPECT_TRUE(near(shot.at(2, 64), Black)) << "clipped at the left edge";
    EXPECT_TRUE(near(shot.at(64, 64), Black)) << "the gap between two cards";
    EXPECT_TRUE(near(shot.at(44, 30), Black)) << "below the view";
}

TEST_F(ScrollViewsRender, LoopingColumnShowsTheNextPageAcrossTheLoopEnd)
{
    // Four suits with copies of the first two after the last, as the character screen lays them out.
    constexpr eng::Size Page {60, 40};
    constexpr int Suits = 4;
    eng::RefPtr<eng::Node> root = eng::Node::create();
    ScrollPageLoopVerticalView* view = ScrollPageLoopVerticalView::create({60, 80}, nullptr);
    ASSERT_TRUE(view);
    view->setDirection(eng::ScrollView::Direction::Vertical);
    view->pagingEnabled = true;
    view->pageSize = Page;
    view->pageCount = Suits;
    for (int i = 0; i < Suits + 2; ++i) {
        // The remainder gives the fifth and sixth cards the colours of the first two, so the
        // loop's end runs on into its start.
        eng::Sprite* sprite = card(Cards[static_cast<std::size_t>(i % Suits) + 1], 52, 34);
        // The centres lie at 60, 20, -20 and so on. At an offset of 0 page 0 fills the upper half
        // of the 80-point view, and raising the content by 40 brings the next page there.
        sprite->setPosition(Page.width / 2, Page.height * (1.5f - static_cast<float>(i)));
        view->addChild(sprite);
    }
    view->setContentSize({Page.width, Page.height * Suits});
    view->setPosition(34, 24);
    root->addChild(view);
    // Past the last suit the offset wraps to the start of the loop, where the copies stand.
    view->setContentOffset({0, Page.height * Suits + 40});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 40);
    EXPECT_EQ(view->getCurrentPage(), 1);

    eng::test::Pixels shot = render(root.get());
    shot.save("looping-column");
    // Pages run downward, page k at the top of the view at an offset of k pages, the next below it.
    EXPECT_TRUE(near(shot.at(64, 24 + 60), Cards[2]));
    EXPECT_TRUE(near(shot.at(64, 24 + 20), Cards[3]));
    EXPECT_TRUE(near(shot.at(64, 24 + 40), Black)) << "the gap between them";
    // The card of page 0 now covers 83 to 117 above the view's lower edge, so only the clip at 80
    // keeps it out of this pixel.
    EXPECT_TRUE(near(shot.at(64, 24 + 90), Black)) << "clipped above the view";
}

TEST_F(ScrollViewsRender, SmoothListFadesItsRowsAtTheEdges)
{
    eng::RefPtr<eng::Node> root = eng::Node::create();
    SmoothListView* list = SmoothListView::create();
    ASSERT_TRUE(list);
    list->setContentSize({100, 100});
    list->setPosition({14, 14});
    // A scroll bar would be drawn over the strips and could change the sampled pixels.
    list->setScrollBarEnabled(false);
    constexpr int Rows = 8;
    for (int i = 0; i < Rows; ++i) {
        eng::ui::Widget* row = eng::ui::Widget::create();
        row->setContentSize({100, 20});
        eng::Sprite* strip = card(Cards[static_cast<std::size_t>(i) % Cards.size()], 90, 16);
        strip->setAnchorPoint({0.5f, 0});
        strip->setPosition(50, 2);
        row->addChild(strip);
        list->pushBackCustomItem(row);
    }
    root->addChild(list);
    // The rows need their places before the positions below are read.
    list->doLayout();

    eng::test::Pixels shot = render(root.get());
    shot.save("smooth-list");
    float inner = list->getInnerContainer()->getPosition().y;
    for (eng::ui::Widget* row : list->getItems()) {
        eng::Node* strip = row->getChildren().front();
        // The height of the strip's lower edge within the list: with the container at -60 and a
        // row at 40 it would be -60 + 40 + 2 = -18, below the list.
        float y = inner + row->getPosition().y + strip->getPosition().y;
        std::uint8_t opacity = edgeFadeOpacity(y, 100);
        EXPECT_EQ(strip->getOpacity(), opacity) << y;
        // Drawn over black, a strip shows its colour times its opacity.
        eng::Vec2 middle = strip->convertToWorldSpace({45, 8});
        int screenY = static_cast<int>(middle.y);
        // Strips that start outside the list are checked for their opacity alone, as their middle
        // may be clipped away.
        if (y > 0 && y < 100) {
            eng::Color4B colour = Cards[static_cast<std::size_t>(list->getIndex(row)) % Cards.size()];
            // The product is formed as an int before the division, so it does not overflow a byte:
            // 251 at an opacity of 128 gives 125.
            auto scaled = [opacity](std::uint8_t c) { return static_cast<std::uint8_t>(c * opacity / 255); };
            eng::Color4B expected {scaled(colour.r), scaled(colour.g), scaled(colour.b), 255};
            EXPECT_TRUE(near(shot.at(static_cast<int>(middle.x), screenY), expected, 4)) << y;
        }
    }
}

} // namespace
} // namespace kz2
