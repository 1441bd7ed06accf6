// Usage: bench_startup RUNS PROGRAM [ARGS...]
// Starts PROGRAM RUNS times (it must print "first frame after" on standard
// error and then exit by itself) and prints the median and spread of the
// time from spawn to that line, and of the child's peak resident memory.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Run {
    double firstFrameMs = -1;
    double peakRssMb = -1;
    int exitCode = -1;
};

Run runOnce(char **argv)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execvp(argv[0], argv);
        _exit(127);
    }
    close(pipeFds[1]);
    Run run;
    std::string pending;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, size_t(got));
        if (run.firstFrameMs < 0 && pending.find("first frame after") != std::string::npos)
            run.firstFrameMs = double(timer.nsecsElapsed()) / 1e6;
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakRssMb = double(usage.ru_maxrss) / 1024.0;
    if (run.exitCode != 0)
        std::fprintf(stderr, "run failed (exit %d): %s\n", run.exitCode, pending.c_str());
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    QList<double> frames, rss;
    runOnce(argv + 2); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        const auto run = runOnce(argv + 2);
        if (run.exitCode != 0 || run.firstFrameMs < 0)
            return 1;
        frames << run.firstFrameMs;
        rss << run.peakRssMb;
    }
    std::printf("%s: first frame median %.1f ms (min %.1f, max %.1f), peak RSS median %.1f MB over %d runs\n", argv[2],
        median(frames), *std::min_element(frames.begin(), frames.end()),
        *std::max_element(frames.begin(), frames.end()), median(rss), runs);
    return 0;
}
