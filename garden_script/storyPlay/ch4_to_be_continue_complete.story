function RunScript()
	SetBirdToPoint("reza", {x = "8300", y = "6500", skin = "apron", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "8400", y = "6000", time = "2.5", canvScale = "0.3", delay = "2.5"})
	AddLastAction()
end
