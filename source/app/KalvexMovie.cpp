// The movie recorder's hooks in the main window.
#include "app/Kalvex.h"

void Kalvex::StartMovieRecording()
{
}

void Kalvex::OnPauseRecording()
{
}

void Kalvex::OnStopRecording()
{
}

void Kalvex::DeleteMovieRecorder()
{
    delete m_pMovieRecorder;
    m_pMovieRecorder = nullptr;
}
