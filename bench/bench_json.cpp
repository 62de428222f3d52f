// Reading a few MB of JSON: our lenient reader (exact decimals, dictionaries in insertion order) against
// nlohmann::json parsing the same text. Each side starts from the text in its own native form.
#include "json/JSON.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// A fleet export: vehicles with texts (Spanish letters and escapes), exact amounts, flags, nulls and nesting.
const std::string& document() {
    static const std::string text = [] {
        std::string s = "{\"empresa\": \"Transportes del Sur\", \"unidades\": [\n";
        for (int i = 0; i < 12000; ++i) {
            const std::string n = std::to_string(i);
            s += i ? ",\n" : "";
            s += "  {\"id\": " + n + ", \"patente\": \"AB" + n + "CD\", \"descripci\\u00f3n\": \"Cami\\u00f3n \\\"" +
                 n + "\\\" – tractor\", \"activo\": " + (i % 3 ? "true" : "false") +
                 ", \"baja\": null, \"km\": " + std::to_string(i * 731 % 900000) + ".5, \"gastos\": [";
            for (int g = 0; g < 4; ++g)
                s += (g ? ", " : "") + std::string("{\"concepto\": \"Gasoil\\tYPF\", \"importe\": ") +
                     std::to_string(1000 + i * 7 + g) + ".25, \"iva\": 0.21}";
            s += "]}";
        }
        s += "\n]}";
        return s;
    }();
    return text;
}

void BM_JSON_ParseText(benchmark::State& state) {
    const QString text = QString::fromStdString(document());
    for (auto _ : state) {
        vb::Item tree = JSON::ParseText(text);
        benchmark::DoNotOptimize(tree);
        if (!JSON::LastErrors().isEmpty()) state.SkipWithError("the document did not read cleanly");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_JSON_ParseText)->Unit(benchmark::kMillisecond);

void BM_nlohmann_parse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_nlohmann_parse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
