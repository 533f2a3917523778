#pragma once

// orvela-cli --series: time series of attributes over a step-through run, or with
// --replications their mean over the replications at fixed times (a Welch plot). The mean and
// the CSV are replications/series_mean's, shared with the plot window.

#include <string>

#include "cli/run_common.h"
#include "processor/series.h"
#include "replications/series_mean.h"

namespace orvela {

/// Runs the model as the options say and writes the series beside the usual outputs; the
/// exit status.
int SeriesRun(const RunContext& context);

}  // namespace orvela
