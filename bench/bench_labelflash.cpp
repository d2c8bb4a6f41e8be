// LabelFlash data preparation: sampling, patterns and de-interleaving of one
// revolution on the default mode page (27 blocks), which the drive takes in
// well under a second; the raster and de-interleave stages must stay far ahead.
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/LabelFlashPatterns.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// A drive that accepts every command.
class AcceptingDrive : public ScsiDevice
{
public:
    ScsiOutcome execute(const ScsiCommand& command) override
    {
        ScsiOutcome outcome;
        outcome.delivered = true;
        outcome.status = ScsiOutcome::Good;
        if (command.direction == ScsiDirection::FromDevice && command.data.size() >= CLlsp::kListBytes)
            std::copy(LLSPdefault.begin(), LLSPdefault.end(), command.data.begin());
        if (command.direction == ScsiDirection::FromDevice && command.cdb[0] == 0x12)
            std::fill(command.data.begin(), command.data.end(), uint8_t('A'));
        return outcome;
    }
    QString location() const override { return QStringLiteral("bench"); }
};

QImage discPicture()
{
    QImage image(1417, 1417, QImage::Format_RGB32); // 120 mm at 300 dpi
    image.fill(Qt::white);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1417, 1417);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::red);
    painter.setBrush(gradient);
    painter.drawEllipse(0, 0, 1417, 1417);
    return image;
}

void BM_LabelFlashRevolution(benchmark::State& state)
{
    using namespace LabelFlash;
    CCDLabelFlashPrinting job(std::make_unique<CCDLabelFlashIODriver>([] {
        std::vector<std::unique_ptr<ScsiDevice>> drives;
        drives.push_back(std::make_unique<AcceptingDrive>());
        return drives;
    }));
    job.isLabelFlashDevicePrecent();
    job.selectLabelFlashDevice(0);
    job.GetLLS().setList(LLSPdefault);
    job.setImage(discPicture());
    if (!job.prepareJob()) {
        state.SkipWithError("the default page gave no geometry");
        return;
    }
    const auto& g = job.geometry();
    const unsigned blocks = g.numEFMFrames / FramesPerBlock;
    std::vector<uint32_t> levels(g.drawEFMFrames);
    // Two blocks more than a revolution, so every output block has its window.
    std::vector<uint8_t> raw(size_t(blocks + 2) * BlockBytes);
    std::vector<uint8_t> out(BlockBytes);
    unsigned step = 0;
    for (auto _ : state) {
        job.sampleRevolution(step, levels);
        step = (step + 1) % g.trackCluster;
        size_t sample = 0;
        for (unsigned b = 0; b < blocks + 2; ++b) {
            if (b == blocks)
                sample = 0;
            fillBlock(levels, &sample, g.gradMax, PatternTable::EvenDouble,
                      raw.data() + size_t(b) * BlockBytes);
        }
        for (unsigned b = 0; b < blocks; ++b) {
            deinterleave(raw.data() + size_t(b) * BlockBytes, out.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * blocks);
}
BENCHMARK(BM_LabelFlashRevolution)->Unit(benchmark::kMicrosecond);

} // namespace
