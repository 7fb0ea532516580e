// Shows two brush layers: the first in the colour S, the second in the colour Qc over it.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec4 S;
uniform vec4 Qc;

void main()
{
	float a = texture2D(Nb, m).a * S.a;
	float b = texture2D(Qb, Lb).a * Qc.a;
	float alpha = b + a * (1.0 - b);
	vec3 rgb = alpha > 0.0 ? (Qc.rgb * b + S.rgb * a * (1.0 - b)) / alpha : vec3(0.0);
	gl_FragColor = vec4(rgb, alpha);
}
